// The step response records: the rows of a response in each file, exact to
// the byte; the responses at the --step-at gains for every problem, the
// picks recorded once each, and a file or picture that cannot be written.
#include "app/step_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/csv_export.h"
#include "support/fakes.h"
#include "support/problem_setup.h"
#include "support/run_program.h"

namespace rl::app {
namespace {

using testing::poly;

// StepExport holds the header back until the first rows come, or until finish() when there are
// none.
constexpr const char* kSampleHeader = "gain,time,response\r\n";
constexpr const char* kFigureHeader =
    "gain,final_value,overshoot_percent,peak_time,rise_time,settling_time,stability\r\n";

// The records of a text, each without its CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    // Without a further CR LF, end is npos and the huge length makes substr stop at the end of the
    // text, so an unfinished last record is still returned. A text ending in CR LF gives no empty
    // record after it.
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// 2/(s+2): y = 1 - e^-2t exactly at every sample.
response::StepResponse firstOrder() {
  response::StepResponse r = response::stepResponseOf({{2.0}, {1.0, 2.0}});
  // The response is built from the closed loop alone, so the gain that heads each row is filled in
  // by hand.
  r.gain = 0.5;
  return r;
}

TEST(StepRows, OneSampleRowPerTimeWithSeventeenDigits) {
  const response::StepResponse r = firstOrder();
  const std::string rows = stepSampleRows(r);
  const std::vector<std::string> lines = crlfLines(rows);
  ASSERT_EQ(lines.size(), r.time.size());
  EXPECT_EQ(lines.front(), "0.5,0,0");
  char last[80];
  // Seventeen significant digits bring a double back exactly; 0.5 is exact in binary and so prints
  // short.
  std::snprintf(last, sizeof last, "0.5,%.17g,%.17g", r.time.back(), r.value.back());
  EXPECT_EQ(lines.back(), last);
}

TEST(StepRows, FiguresRowLeavesEmptyWhatDoesNotExist) {
  // No overshoot: the peak time is left empty, the overshoot is 0.
  const response::StepResponse r = firstOrder();
  char row[200];
  std::snprintf(row, sizeof row, "0.5,1,0,,%.17g,%.17g,stable\r\n", *r.figures->riseTime,
                *r.figures->settlingTime);
  EXPECT_EQ(stepFigureRow(r), row);
  // 1/(s-1) has its pole at +1 and never settles; s/1 below has a numerator of higher degree than
  // its denominator. Both rows keep all seven fields, with the five between gain and stability
  // empty.
  response::StepResponse unstable = response::stepResponseOf({{1.0}, {1.0, -1.0}});
  unstable.gain = 3;
  EXPECT_EQ(stepFigureRow(unstable), "3,,,,,,unstable\r\n");
  response::StepResponse improper = response::stepResponseOf({{1.0, 0.0}, {1.0}});
  improper.gain = -2.5;
  EXPECT_EQ(stepFigureRow(improper), "-2.5,,,,,,improper\r\n");
}

// G = 2/(s+1), unity: T = 2K/(s+1+2K).
void enterFirstOrderLoop(StepExport& e, int problem) {
  problem::Problem p;
  p.gNum = poly({2});
  p.gDen = poly({1, 1});
  p.hNum = poly({1});
  p.hDen = poly({1});
  e.loopEntered(problem, p);
}

TEST(StepExport, RespondsAtEveryGainOfEveryProblemThenAtEachNewPick) {
  testing::StringOutput samples, figures, err;
  StepExport e({0.5, 1.5}, &samples, &figures, std::nullopt, err);
  EXPECT_EQ(samples.text, "") << "the header comes with the first rows";
  EXPECT_EQ(e.picked(1.0), nullptr);  // no problem yet
  // Each entry responds at once at both listed gains. Two problems give four rows, the new pick
  // one more, and the header makes the six records counted below.
  enterFirstOrderLoop(e, 1);
  enterFirstOrderLoop(e, 2);
  const auto* r = e.picked(4.0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->gain, 4.0);
  // The final value is T(0) = 2K/(1+2K); K = 4 gives 8/9.
  EXPECT_NEAR(r->figures->finalValue, 8.0 / 9.0, 1e-15);
  e.picked(4.0);  // the same gain again: not recorded twice
  const std::vector<std::string> rows = crlfLines(figures.text);
  ASSERT_EQ(rows.size(), 6u);
  // The last start is gain 4 and the first characters of its final value 0.888..., cut at four.
  const std::vector<std::string> starts = {"0.5,", "1.5,", "0.5,", "1.5,", "4,0."};
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].substr(0, 4), starts[i - 1]);
  // Holds because all five responses have as many samples as r, whatever their gain.
  EXPECT_EQ(crlfLines(samples.text).size(), 1 + 5 * r->time.size());
  EXPECT_EQ(err.text, "");
  EXPECT_EQ(e.picture().width(), 640);
}

TEST(StepExport, AFileWithoutRowsGetsItsHeaderAtTheNormalStop) {
  testing::StringOutput samples, figures, err;
  // With no listed gain and no pick, entering a loop yields no rows, so finish() is what writes
  // the headers.
  StepExport e({}, &samples, &figures, std::nullopt, err);
  enterFirstOrderLoop(e, 1);
  EXPECT_EQ(figures.text, "");
  e.finish();
  EXPECT_EQ(samples.text, kSampleHeader);
  EXPECT_EQ(figures.text, kFigureHeader);
  EXPECT_FALSE(e.failed());
}

TEST(StepExport, AFileThatFailsIsReportedOnceAndLeft) {
  testing::StringOutput samples, err;
  StepExport e({1.0, 2.0}, &samples, nullptr, std::nullopt, err);
  // The first write already fails. Two gains are due, yet one message is expected: after a failure
  // the file is not tried again.
  samples.failAfter(0);
  enterFirstOrderLoop(e, 1);
  EXPECT_EQ(err.text, "rootlocus: --step-csv file no longer written: device refuses output\n");
  EXPECT_TRUE(e.failed());
}

TEST(StepExport, NumbersItsPicturesAndCountsThoseNotWritten) {
  testing::TempDir dir;
  testing::StringOutput err;
  StepExport e({1.0, 2.0}, nullptr, nullptr, dir.file("step%d.png"), err);
  enterFirstOrderLoop(e, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.file("step1.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("step2.png")));
  EXPECT_EQ(e.pictureFailures(), 0);
  StepExport nowhere({1.0}, nullptr, nullptr, dir.file("no/such/step.png"), err);
  enterFirstOrderLoop(nowhere, 1);
  EXPECT_EQ(nowhere.pictureFailures(), 1);
  // The reason after the colon depends on the system, so only the start is compared.
  EXPECT_TRUE(err.text.starts_with("rootlocus: step response not written to " +
                                   dir.file("no/such/step.png") + ": "))
      << err.text;
}

TEST(StepFiles, NoneWithoutAStepOptionOrALiveView) {
  testing::StringOutput err;
  std::vector<ClaimedFile> claimed;
  EXPECT_FALSE(openStepFiles(Options{}, false, claimed, err).exporter);
  // A live view alone needs an exporter, even with no file or picture to write.
  EXPECT_TRUE(openStepFiles(Options{}, true, claimed, err).exporter);
  Options o;
  o.stepCsv = "/no/such/folder/s.csv";
  const StepFiles f = openStepFiles(o, false, claimed, err);
  EXPECT_FALSE(f.exporter);
  EXPECT_TRUE(f.error.starts_with("cannot open --step-csv file '/no/such/folder/s.csv': "))
      << f.error;
}

TEST(StepFiles, AFileAnotherExportOptionHoldsIsRefusedAndLeftAlone) {
  testing::TempDir dir;
  testing::StringOutput err;
  Options o;
  o.csv = dir.file("same.csv");
  o.stepFigures = dir.file("same.csv");
  // csv.claimed carries the files already held over to openStepFiles, which refuses a second use
  // of the same file.
  CsvFiles csv = openCsvFiles(o, err);
  ASSERT_EQ(csv.error, "");
  const StepFiles f = openStepFiles(o, false, csv.claimed, err);
  EXPECT_EQ(f.error, "cannot open --step-figures file '" + dir.file("same.csv") +
                         "': file already in use by the --csv file");
  csv.files.clear();  // the --csv file lets go of it
  o.csv.reset();
  o.stepCsv = dir.file("same.csv");
  // o.stepFigures still names the file, so now two step options ask for it. The empty list shows
  // that openStepFiles also checks its own files against each other.
  std::vector<ClaimedFile> none;
  EXPECT_EQ(openStepFiles(o, false, none, err).error,
            "cannot open --step-figures file '" + dir.file("same.csv") +
                "': file already in use by the --step-csv file");
}

TEST(StepFiles, ANormalEndWithAFileOrPictureNotWrittenIsNotWhole) {
  testing::TempDir dir;
  testing::StringOutput err;
  Options o;
  o.stepFigures = dir.file("f.csv");
  o.stepPng = dir.file("no/such/step.png");
  o.stepGains = {1.0};
  std::vector<ClaimedFile> claimed;
  StepFiles f = openStepFiles(o, false, claimed, err);
  ASSERT_TRUE(f.exporter);
  enterFirstOrderLoop(*f.exporter, 1);
  // The figures file is complete, header and one row, but the picture had no folder to go to; that
  // alone makes the result false.
  EXPECT_FALSE(closeStepFiles(f, true, err));
  EXPECT_EQ(crlfLines(testing::readFile(dir.file("f.csv"))).size(), 2u);
}

}  // namespace
}  // namespace rl::app
