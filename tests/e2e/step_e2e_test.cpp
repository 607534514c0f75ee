// The step response options run on a recorded session, G = 1/(s(s+1)(s+2))
// with unity feedback: every byte the session made before is made again, and
// the step files hold a header and the rows of each --step-at gain: K =
// 1.037 (about zeta = 0.5; 15.5 % overshoot, settling 12.5 s), K = 6 (the
// imaginary-axis crossing) and K = 7 (unstable).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/recorded_session.h"

namespace rl::testing {
namespace {

// The order of the gains matters to the tests below: it sets the order of the rows in both CSV
// files and the number that replaces %d, so K = 1.037 is step1.png and K = 7 is step3.png.
const std::vector<std::string> kStepOptions = {"--step-at=1.037,6,7", "--step-csv=step.csv",
                                               "--step-figures=figures.csv",
                                               "--step-png=step%d.png"};

// Splits at every comma and keeps empty fields, so "6,,,,,,marginal" gives seven fields, five of
// them empty. An empty row gives one empty field.
std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> f;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = row.find(',', at);
    // After the last comma `comma` is npos; npos - at is still a huge count, which substr cuts to
    // the end of the row.
    f.push_back(row.substr(at, comma - at));
    if (comma == std::string::npos) return f;
    at = comma + 1;
  }
}

TEST(StepOptions, LeaveEveryByteOfTheSessionAsItWasAndAddOnlyTheirFiles) {
  SessionRun s;
  runSession("typed_disk", kStepOptions, s);
  ASSERT_EQ(s.run.exitStatus, 0) << s.run.err;
  const auto expected = expectedFiles("typed_disk");
  EXPECT_EQ(s.run.out, expected.at("stdout.txt"));
  // Not every recording has a stderr.txt, and at() would throw for a missing key; without one,
  // nothing may be written there.
  EXPECT_EQ(s.run.err, expected.contains("stderr.txt") ? expected.at("stderr.txt") : "");
  std::set<std::string> names = outputNames(expected);
  // The recording also holds the console text, which is no file of the run, so only the names in
  // `names` are read back.
  for (const auto& [name, bytes] : expected) {
    if (names.contains(name)) {
      EXPECT_EQ(readFile(s.dir.file(name)), bytes) << name;
    }
  }
  for (const char* made : {"step.csv", "figures.csv", "step1.png", "step2.png", "step3.png"})
    names.insert(made);
  // Equal sets catch a file too many as well as one missing.
  EXPECT_EQ(producedFiles(s), names);
}

TEST(StepOptions, FiguresAreTheResponsesOwnWithEmptyFieldsWhereNoneExist) {
  SessionRun s;
  runSession("typed_disk", kStepOptions, s);
  const std::string text = readFile(s.dir.file("figures.csv"));
  const std::string header =
      "gain,final_value,overshoot_percent,peak_time,rise_time,settling_time,stability\r\n";
  ASSERT_TRUE(text.starts_with(header)) << text;
  // The leading line end ties "6" to the start of its row, so no other gain ending in 6 can match.
  EXPECT_TRUE(text.ends_with("\r\n6,,,,,,marginal\r\n7,,,,,,unstable\r\n")) << text;
  const auto rows = splitLines(text);
  // The header and one row for each of three gains; it must hold before rows[1] is read.
  ASSERT_EQ(rows.size(), 4u);
  const auto f = fields(rows[1]);
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0], "1.0369999999999999");  // %.17g of the double read from 1.037
  EXPECT_EQ(f[1], "1");
  EXPECT_NEAR(std::strtod(f[2].c_str(), nullptr), 15.536, 0.001);
  EXPECT_NEAR(std::strtod(f[3].c_str(), nullptr), 5.928, 0.001);
  EXPECT_NEAR(std::strtod(f[5].c_str(), nullptr), 12.488, 0.001);
  EXPECT_EQ(f[6], "stable");
}

TEST(StepOptions, SamplesAreRowsOfGainTimeAndResponseWithCrLf) {
  SessionRun s;
  runSession("typed_disk", kStepOptions, s);
  const std::string text = readFile(s.dir.file("step.csv"));
  std::size_t bare = 0;
  // The test for i == 0 comes first because text[i - 1] would otherwise index before the start.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bare;
  EXPECT_EQ(bare, 0u);
  const auto rows = splitLines(text);
  // Each gain has 1001 rows after the single header, so the blocks start at rows 1, 1002 and 2003,
  // and the first one ends at row 1001.
  ASSERT_EQ(rows.size(), 1 + 3 * 1001u);
  EXPECT_EQ(rows[0], "gain,time,response");
  EXPECT_EQ(rows[1], "1.0369999999999999,0,0");
  EXPECT_EQ(rows[1002], "6,0,0");
  EXPECT_EQ(rows[2003], "7,0,0");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto f = fields(rows[i]);
    ASSERT_EQ(f.size(), 3u) << rows[i];
    char* end = nullptr;
    std::strtod(f[2].c_str(), &end);
    // strtod stops at the first character it cannot use, so reaching the terminator means that
    // nothing but the number stood in the field.
    EXPECT_EQ(*end, '\0') << rows[i];
  }
  // The last sample of K = 1.037 has settled at 1.
  EXPECT_NEAR(std::strtod(fields(rows[1001])[2].c_str(), nullptr), 1.0, 0.005);
}

TEST(StepOptions, EachResponseGetsAPictureNumberedInTurn) {
  SessionRun s;
  runSession("typed_disk", kStepOptions, s);
  for (const char* name : {"step1.png", "step2.png", "step3.png"}) {
    const DecodedPng png = decodePngBytes(readFile(s.dir.file(name)));
    ASSERT_TRUE(png.ok) << name << ": " << png.error;
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 960);
  }
  // A stable and an unstable response cannot look alike; equal bytes would mean that one response
  // was drawn under both names.
  EXPECT_NE(readFile(s.dir.file("step1.png")), readFile(s.dir.file("step3.png")));
}

// The failure shows only when the picture is written, so the session still runs through: its
// console output equals the recording and only the status and the error text tell of it.
TEST(StepOptions, APictureNotWrittenIsReportedAndEndsTheRunWithStatus3) {
  SessionRun s;
  runSession("typed_disk", {"--step-at=2", "--step-png=no/such/folder/step%d.png"}, s);
  EXPECT_EQ(s.run.exitStatus, 3);
  EXPECT_TRUE(s.run.err.starts_with(
      "rootlocus: step response not written to no/such/folder/step1.png: "))
      << s.run.err;
  EXPECT_EQ(s.run.out, expectedFiles("typed_disk").at("stdout.txt"));
}

// Unlike a picture, this file is opened at the start, so the run ends with status 1 and the empty
// output shows that no question was asked.
TEST(StepOptions, AFileThatCannotBeOpenedStopsBeforeTheFirstQuestion) {
  TempDir dir;
  const ProgramRun run = runProgram(
      RL_PROGRAM, {"--display=none", "--step-figures=no/such/folder/f.csv"}, "1\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with(
      "rootlocus: cannot open --step-figures file 'no/such/folder/f.csv': "))
      << run.err;
}

TEST(StepOptions, AFileTheCsvOptionHoldsIsRefusedBeforeTheFirstQuestion) {
  TempDir dir;
  const ProgramRun run =
      runProgram(RL_PROGRAM, {"--display=none", "--csv=out.csv", "--step-csv=out.csv"}, "1\n",
                 dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  // The message names both the option refused and the one that already holds the file.
  EXPECT_EQ(run.err,
            "rootlocus: cannot open --step-csv file 'out.csv': file already in use by the --csv "
            "file\n");
}

// One bad item refuses the whole list, though "1" alone would do, and the message quotes the value
// in full.
TEST(StepOptions, AGainListThatIsNotNumbersIsAUsageError) {
  TempDir dir;
  const ProgramRun run = runProgram(RL_PROGRAM, {"--step-at=1,x"}, "", dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with(
      "rootlocus: invalid value for --step-at: '1,x' (gains separated by commas)\nUsage: "))
      << run.err;
}

}  // namespace
}  // namespace rl::testing
