// --csv and --trace-csv read back with a standard CSV reader (python3's csv
// module, strict): the pole rows are the listing's numbers to the listing's
// digits and give back single-precision values exactly; the files are whole
// at the error stop too. Without python3 the reader cases are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/recorded_session.h"

namespace rl::testing {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Reads both files strictly; prints each pole row's fields separated by
// blanks, then "branches N" with the number of trace rows. A field that does
// not give back its float32 value, or a malformed row, prints "BAD ...".
constexpr const char* kReader = R"PY(
import csv, struct, sys
def f32(t):
    return '%.9g' % struct.unpack('f', struct.pack('f', float(t)))[0]
with open(sys.argv[1], newline='') as f:
    rows = list(csv.reader(f, strict=True))
if rows[0] != ['problem','pass','gain','pole','re','im','magnitude','angle_deg','damping','natural_frequency']:
    print('BAD header', rows[0])
for r in rows[1:]:
    if len(r) != 10:
        print('BAD row', r); continue
    int(r[0]); int(r[1]); int(r[3])
    for t in [r[2]] + r[4:]:
        if f32(t) != t: print('BAD digits', t)
    print(' '.join(r))
with open(sys.argv[2], newline='') as f:
    rows = list(csv.reader(f, strict=True))
if rows[0] != ['problem','branch','gain','re','im']:
    print('BAD header', rows[0])
for r in rows[1:]:
    if len(r) != 5: print('BAD row', r)
    int(r[0]); int(r[1]); [float(x) for x in r[2:]]
print('branches', len(rows) - 1)
)PY";

struct Listed {
  double value;
  double halfUnit;  // half a unit in the last digit shown
};

// An E field's text: its value and the half unit of its last digit.
Listed listed(const std::string& field, int digits) {
  const auto e = field.find('E');
  const int exponent = std::atoi(field.c_str() + e + 1);
  return {std::strtod(field.c_str(), nullptr), 0.5 * std::pow(10.0, exponent - digits)};
}

// The gains and pole fields of a listing, in order: one entry per pole of
// each gain: gain, re, im, magnitude, angle.
std::vector<std::vector<Listed>> listedPoles(const std::string& listing) {
  std::vector<std::vector<Listed>> rows;
  Listed gain{0.0, 0.0};
  bool inPoles = false;
  for (const std::string& line : splitLines(listing)) {
    if (line.starts_with("  GAIN =")) {
      gain = listed(line.substr(8), 7);
      inPoles = false;
      continue;
    }
    if (line.find("RECTANGULAR FORM") != std::string::npos) {
      inPoles = true;
      continue;
    }
    if (!inPoles || line.size() < 60) {
      inPoles = inPoles && line.size() >= 60;
      continue;
    }
    rows.push_back({gain, listed(line.substr(2, 11), 4), listed(line.substr(15, 11), 4),
                    listed(line.substr(36, 11), 4), listed(line.substr(49, 11), 4)});
  }
  return rows;
}

std::vector<std::vector<std::string>> words(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::stringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    out.push_back(w);
  }
  return out;
}

TEST(Csv, ReadsBackWithAStandardReaderAsTheListingShows) {
  if (!std::filesystem::exists(kPython)) GTEST_SKIP() << "no python3";
  SessionRun s;
  runSession("typed_disk", {"--csv=poles.csv", "--trace-csv=branches.csv"}, s);
  ASSERT_EQ(s.run.exitStatus, 0);
  const ProgramRun read =
      runProgram(kPython, {"-c", kReader, "poles.csv", "branches.csv"}, "", s.dir.path());
  ASSERT_EQ(read.exitStatus, 0) << read.err;
  EXPECT_EQ(read.out.find("BAD"), std::string::npos) << read.out;
  const auto rows = words(read.out);
  const auto poles = listedPoles(readFile(s.dir.file("list.txt")));
  ASSERT_EQ(poles.size(), 12u);  // four gains, three poles each
  ASSERT_EQ(rows.size(), poles.size() + 1);
  for (std::size_t i = 0; i < poles.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 10u);
    EXPECT_EQ(rows[i][0], "1");
    EXPECT_EQ(rows[i][1], "1");
    EXPECT_EQ(rows[i][3], std::to_string(i % 3 + 1));
    const int columns[] = {2, 4, 5, 6, 7};
    for (int k = 0; k < 5; ++k) {
      const double got =
          std::strtod(rows[i][static_cast<std::size_t>(columns[k])].c_str(), nullptr);
      EXPECT_NEAR(got, poles[i][static_cast<std::size_t>(k)].value,
                  poles[i][static_cast<std::size_t>(k)].halfUnit * 1.0001)
          << "row " << i << " column " << columns[k];
    }
  }
  ASSERT_EQ(rows.back().size(), 2u);
  EXPECT_EQ(rows.back()[0], "branches");
  EXPECT_GT(std::atoi(rows.back()[1].c_str()), 100);
}

TEST(Csv, RecordsEndInCarriageReturnLineFeed) {
  SessionRun s;
  runSession("typed_disk", {"--csv=poles.csv", "--trace-csv=branches.csv"}, s);
  for (const char* name : {"poles.csv", "branches.csv"}) {
    const std::string text = readFile(s.dir.file(name));
    ASSERT_TRUE(text.ends_with("\r\n")) << name;
    std::size_t bare = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bare;
    EXPECT_EQ(bare, 0u) << name;
  }
}

// The answers end after the key of the first pass, so the next question
// meets the end of input: the error stop, with every swept gain in the file.
TEST(Csv, IsWholeAtTheErrorStop) {
  std::string input = readFile((kRecordedSessions / "typed_disk" / "input.txt").string());
  input = input.substr(0, input.find("0.5 0 2\n4\n\n") + 11);
  TempDir dir;
  const ProgramRun run =
      runProgram(RL_PROGRAM, {"--display=none", "--csv=poles.csv"}, input, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  const auto lines = splitLines(readFile(dir.file("poles.csv")));
  ASSERT_EQ(lines.size(), 13u);  // the header and three poles of four gains
  EXPECT_TRUE(lines.back().starts_with("1,1,8,3,")) << lines.back();
}

TEST(Csv, AFileThatCannotBeOpenedStopsBeforeTheFirstQuestion) {
  TempDir dir;
  const ProgramRun run = runProgram(
      RL_PROGRAM, {"--display=none", "--csv=no/such/folder/poles.csv"}, "1\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("rootlocus: cannot open --csv file 'no/such/folder/poles.csv': "))
      << run.err;
}

// G = 1/(s(s+4)), unity feedback, as saved.
const std::string kSaved =
    "   0   .1000E+01\r\n   2   .1000E+01   .4000E+01   .0000E+00\r\n"
    "   0   .1000E+01\r\n   0   .1000E+01\r\n";
const std::string kTyped = "1\n1\n0\n0\n1\n2\n0 -4\n0\n3\n";

// A CSV file named as the listing, the save file or the problem file being
// loaded is refused as that unit's open, before the file is touched: a file
// that held something still holds it, and one the run made is gone again.
TEST(CsvClaim, AUnitCannotOpenACsvFile) {
  struct Case {
    std::string option;
    std::string input;
    std::string report;
  } cases[] = {
      {"--csv=p.dat", "1\n0\n2\np.dat\n",
       "\r\nrun-time error 24: OPEN(p.dat)\r\n- file already in use by the --csv file\r\n"},
      {"--trace-csv=p.dat", "1\n0\n2\np.dat\n",
       "\r\nrun-time error 24: OPEN(p.dat)\r\n- file already in use by the --trace-csv file\r\n"},
      {"--csv=new.csv", "1\n2\nnew.csv\n",
       "\r\nrun-time error 24: OPEN(new.csv)\r\n- file already in use by the --csv file\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("p.dat"), kSaved);
    const ProgramRun run =
        runProgram(RL_PROGRAM, {"--display=none", c.option}, c.input, dir.path());
    EXPECT_EQ(run.exitStatus, 1) << c.option;
    EXPECT_EQ(run.err, c.report) << c.option;
    EXPECT_EQ(readFile(dir.file("p.dat")), kSaved) << c.option;
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.csv"))) << c.option;
  }
}

// Refused before the first question, with nothing written anywhere: the two
// CSV options naming one file (through any name), and a file another running
// program holds, for reading (a shared lock) or for writing (an exclusive one).
TEST(CsvClaim, AFileThatCannotBeHadIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> options;
    int lock;  // held by this test on held.lst; 0: none
    std::string report;
  } cases[] = {
      {{"--csv=c.csv", "--trace-csv=./c.csv"},
       0,
       "rootlocus: cannot open --trace-csv file './c.csv': file already in use by the --csv "
       "file\n"},
      {{"--csv=held.lst", "--trace-csv=held.lst"},
       0,
       "rootlocus: cannot open --trace-csv file 'held.lst': file already in use by the --csv "
       "file\n"},
      {{"--csv=held.lst"},
       LOCK_EX,
       "rootlocus: cannot open --csv file 'held.lst': file already in use by another program\n"},
      {{"--csv=c.csv", "--trace-csv=held.lst"},
       LOCK_SH,
       "rootlocus: cannot open --trace-csv file 'held.lst': file already in use by another "
       "program\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("held.lst"), "another program's listing\r\n");
    const int fd = ::open(dir.file("held.lst").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    if (c.lock != 0) {
      ASSERT_EQ(flock(fd, c.lock | LOCK_NB), 0);
    }
    std::vector<std::string> args = {"--display=none"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramRun run = runProgram(RL_PROGRAM, args, "1\n2\nlist.txt\n", dir.path());
    ::close(fd);
    EXPECT_EQ(run.exitStatus, 1) << c.report;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.report);
    EXPECT_EQ(readFile(dir.file("held.lst")), "another program's listing\r\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << c.report;
  }
}

// Whether some program holds an exclusive lock on `path`.
bool lockedForWriting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// While one program runs with its CSV file (held at its first question by
// an input the test keeps open), another cannot list to that file, and the
// file keeps what it held.
TEST(CsvClaim, AnotherProgramCannotOpenTheCsvFileOfARunningOne) {
  TempDir dir;
  writeFile(dir.file("c.csv"), "last run's rows\r\n");
  const std::string input = dir.file("input");
  ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  ProgramRun first;
  std::thread firstRun([&] {
    first =
        runProgram("/bin/sh", {"-c", "exec \"$0\" --display=none --csv=c.csv < input", RL_PROGRAM},
                   "", dir.path(), {}, 60);
  });
  // From here on nothing may return before the first program is joined.
  const int feed = ::open(input.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the first program
  EXPECT_GE(feed, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!lockedForWriting(dir.file("c.csv")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const ProgramRun second =
      runProgram(RL_PROGRAM, {"--display=none"}, "1\n2\nc.csv\n", dir.path(), {}, 30);
  if (feed >= 0) ::close(feed);
  firstRun.join();
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_EQ(second.err,
            "\r\nrun-time error 24: OPEN(c.csv)\r\n- file already in use by another program\r\n");
  EXPECT_EQ(first.exitStatus, 1);  // its input ended at the first question
  EXPECT_EQ(readFile(dir.file("c.csv")), "last run's rows\r\n");
}

// A CSV file left as found until its first rows go in holds nothing of
// what it held before once they have.
TEST(CsvClaim, AFileOverAnOldOneHoldsOnlyTheNewRows) {
  SessionRun s;
  writeFile(s.dir.file("poles.csv"), std::string(100000, 'x'));
  runSession("typed_disk", {"--csv=poles.csv"}, s);
  ASSERT_EQ(s.run.exitStatus, 0) << s.run.err;
  const std::string text = readFile(s.dir.file("poles.csv"));
  EXPECT_TRUE(text.starts_with("problem,pass,")) << text.substr(0, 40);
  EXPECT_EQ(text.find('x'), std::string::npos);
  EXPECT_EQ(splitLines(text).size(), 13u);
}

// Saving over the CSV file after its rows went in is refused, the rows kept.
TEST(CsvClaim, ASaveOverTheCsvFileIsRefusedAndItsRowsKept) {
  TempDir dir;
  const ProgramRun run =
      runProgram(RL_PROGRAM, {"--display=none", "--csv=poles.csv"},
                 "1\n0\n" + kTyped + "0 0.5 1\n5\n\nN\nY\npoles.csv\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(
      run.err,
      "\r\nrun-time error 24: OPEN(poles.csv)\r\n- file already in use by the --csv file\r\n");
  const auto lines = splitLines(readFile(dir.file("poles.csv")));
  ASSERT_EQ(lines.size(), 11u);  // the header and two poles of five gains
  EXPECT_TRUE(lines.back().starts_with("1,1,2.5,2,")) << lines.back();
}

// A normal run whose CSV file could not be written ends with status 3, as
// one whose --png picture could not; the error stop keeps its status 1.
TEST(CsvClaim, AFileNotWrittenCompletelyEndsANormalRunWithStatusThree) {
  SessionRun s;
  runSession("typed_disk", {"--csv=/dev/full"}, s);
  EXPECT_EQ(s.run.exitStatus, 3);
  EXPECT_EQ(s.run.err,
            "rootlocus: --csv file no longer written: output: No space left on device\n");
  std::string input = readFile((kRecordedSessions / "typed_disk" / "input.txt").string());
  input = input.substr(0, input.find("0.5 0 2\n4\n\n") + 11);
  TempDir dir;
  const ProgramRun cut =
      runProgram(RL_PROGRAM, {"--display=none", "--trace-csv=/dev/full"}, input, dir.path());
  EXPECT_EQ(cut.exitStatus, 1);
}

}  // namespace
}  // namespace rl::testing
