// Whole problems through the built program with redirected input: the
// console, the listing on the disk listing file or the printer, and the
// problem file, each compared byte for byte with what the layouts give.
//
// Expected values are worked out by hand from roots known in advance; the
// closed-loop poles are chosen so that every listed field is exact in four
// digits. The order in which the root finder lists the roots of one group
// is worked out only where it is plain (a root at the origin is split off
// into the last place, a linear remainder gives the first); elsewhere runs
// of root lines under one heading are compared as sorted lists, everything
// else line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.h"
#include "support/transcript.h"

namespace rl::testing {
namespace {

using Records = std::vector<std::string>;

// ---- listing lines from their layouts; the E11.4 / E14.7 fields are given
// as written, right-justified in their widths ----

// 4(2X,E11.4): four values a line. After a last value that does not fill
// the line the walk reaches the 2X of the next repetition before stopping.
Records coefficients(const std::vector<std::string>& fields) {
  Records out;
  for (std::size_t i = 0; i < fields.size(); i += 4) {
    std::string line;
    for (std::size_t j = i; j < std::min(i + 4, fields.size()); ++j) line += "  " + fields[j];
    if (fields.size() - i < 4) line += "  ";
    out.push_back(line);
  }
  return out;
}
// 4X,2(E11.4,2X)
std::string rootLine(std::string_view re, std::string_view im) {
  return "    " + std::string(re) + "  " + std::string(im) + "  ";
}
// 2X,2(E11.4,2X),8X,2(E11.4,2X)
std::string poleLine(std::string_view re, std::string_view im, std::string_view mag,
                     std::string_view angle) {
  return "  " + std::string(re) + "  " + std::string(im) + "  " + std::string(8, ' ') +
         std::string(mag) + "  " + std::string(angle) + "  ";
}

struct OpenLoop {
  std::vector<std::string> numerator, zeros, denominator, poles;  // zeros/poles: root lines
};

Records openLoopReport(const OpenLoop& ol) {
  Records r = {"     ", "  NUMERATOR COEFFICIENTS OF GH"};
  for (auto& l : coefficients(ol.numerator)) r.push_back(l);
  if (!ol.zeros.empty()) {
    r.insert(r.end(), {"     ", "  OPEN LOOP ZEROS OF GH"});
    r.insert(r.end(), ol.zeros.begin(), ol.zeros.end());
  }
  r.insert(r.end(), {"     ", "  COEFFICIENTS OF DENOMINATOR OF GH"});
  for (auto& l : coefficients(ol.denominator)) r.push_back(l);
  if (!ol.poles.empty()) {
    r.insert(r.end(), {"     ", "  OPEN LOOP POLES OF GH"});
    r.insert(r.end(), ol.poles.begin(), ol.poles.end());
  }
  r.insert(r.end(), {"  ", "", "  ****************", ""});
  return r;
}

Records gainBlock(std::string_view gainE14, const std::vector<std::string>& poles) {
  Records r = {"     ", "  GAIN = " + std::string(gainE14), "  CLOSED LOOP POLES",
               "      RECTANGULAR FORM                     POLAR FORM"};
  r.insert(r.end(), poles.begin(), poles.end());
  return r;
}

Records operator+(Records a, const Records& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A disk file keeps every character of a line, then CR LF.
std::string diskBytes(const Records& r) {
  std::string s;
  for (const auto& l : r) s += l + "\r\n";
  return s;
}
// A console-type unit drops the first character (line control, a blank:
// a line end when a line is open) and the blanks nX leaves at a line's
// end; the last line is ended when the unit is closed at the stop.
std::string printerBytes(const Records& r) {
  std::string s;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (i > 0) s += "\r\n";
    std::string shown = r[i].empty() ? "" : r[i].substr(1);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    s += shown;
  }
  return r.empty() ? s : s + "\r\n";
}

// Sorts each run of root lines that follows a root heading.
std::string rootRunsSorted(const std::string& text, const std::string& eol) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    auto nl = text.find(eol, at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + eol.size();
  }
  auto numeric = [](const std::string& l) {
    return !l.empty() && l.find_first_not_of(" .-+E0123456789") == std::string::npos &&
           l.find('E') != std::string::npos;
  };
  auto heading = [](const std::string& l) {
    return l.find("ZEROS OF GH") != std::string::npos ||
           l.find("POLES OF GH") != std::string::npos ||
           l.find("RECTANGULAR FORM") != std::string::npos;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!heading(lines[i])) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && numeric(lines[end])) ++end;
    std::sort(lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
              lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += lines[i] + (i + 1 < lines.size() ? eol : "");
  return out;
}

// ---- fields used below ----
const char* const kZero = "  .0000E+00";
const char* const k180 = "  .1800E+03";

// ---- the problems ----

struct Problem {
  const char* name;
  void (*type)(Transcript&);  // the entry after the source answer
  const char* sweep;
  const char* points;
  Records listing;  // open-loop report and the blocks of the pass
};

// G(s) = 3(s+2)(s^2+2s+5) / (s(s+4)(s^2+2s+5)), unity feedback. The
// characteristic polynomial is (s^2+2s+5)(s^2+(4+3K)s+6K): gain 0 gives the
// open-loop poles, gain 1 the poles -1, -6 and -1 +/- 2j.
void typeFactoredWithPairs(Transcript& t) {
  t.factoredG({{"-2"}, {"-1,2"}, "3", {"0", "-4"}, {"-1,2"}}).unityH();
}
const std::string kPairMag = "  .2236E+01";  // sqrt 5
const std::string kUpper = "  .1166E+03";    // 180 - 63.435
const std::string kLower = "  .2434E+03";    // 180 + 63.435
const Records kFactoredWithPairs =
    openLoopReport(
        {{"  .3000E+01", "  .1200E+02", "  .2700E+02", "  .3000E+02"},
         {rootLine(" -.2000E+01", kZero), rootLine(" -.1000E+01", "  .2000E+01"),
          rootLine(" -.1000E+01", " -.2000E+01")},
         {"  .1000E+01", "  .6000E+01", "  .1300E+02", "  .2000E+02", kZero},
         {rootLine(kZero, kZero), rootLine(" -.4000E+01", kZero),
          rootLine(" -.1000E+01", "  .2000E+01"), rootLine(" -.1000E+01", " -.2000E+01")}}) +
    gainBlock("  .0000000E+00", {poleLine(kZero, kZero, kZero, kZero),
                                 poleLine(" -.4000E+01", kZero, "  .4000E+01", k180),
                                 poleLine(" -.1000E+01", "  .2000E+01", kPairMag, kUpper),
                                 poleLine(" -.1000E+01", " -.2000E+01", kPairMag, kLower)}) +
    gainBlock("  .1000000E+01", {poleLine(" -.1000E+01", kZero, "  .1000E+01", k180),
                                 poleLine(" -.6000E+01", kZero, "  .6000E+01", k180),
                                 poleLine(" -.1000E+01", "  .2000E+01", kPairMag, kUpper),
                                 poleLine(" -.1000E+01", " -.2000E+01", kPairMag, kLower)});

// G(s) = 1/(s^2+4s) unfactored, H(s) = 2 factored (a gain term alone).
// s^2+4s+2K: gain 1.5 gives -1 and -3, gain 4.5 gives -2 +/- j sqrt 5.
void typeUnfactoredWithFactoredH(Transcript& t) {
  t.unfactoredG({"0", "1", "2", "1 4 0"}).factoredH({{}, {}, "2", {}, {}});
}
const Records kUnfactoredWithFactoredH =
    openLoopReport({{"  .2000E+01"},
                    {},
                    {"  .1000E+01", "  .4000E+01", kZero},
                    {rootLine(" -.4000E+01", kZero), rootLine(kZero, kZero)}}) +
    gainBlock("  .1500000E+01", {poleLine(" -.1000E+01", kZero, "  .1000E+01", k180),
                                 poleLine(" -.3000E+01", kZero, "  .3000E+01", k180)}) +
    gainBlock("  .4500000E+01",
              {poleLine(" -.2000E+01", "  .2236E+01", "  .3000E+01", "  .1318E+03"),
               poleLine(" -.2000E+01", " -.2236E+01", "  .3000E+01", "  .2282E+03")});

// G(s) = 1/s factored, H(s) = 1/(s+4) unfactored: gain 4 gives the double
// pole -2.
void typeFactoredWithUnfactoredH(Transcript& t) {
  t.factoredG({{}, {}, "1", {"0"}, {}}).unfactoredH({"0", "1", "1", "1 4"});
}
const Records kFactoredWithUnfactoredH =
    openLoopReport({{"  .1000E+01"},
                    {},
                    {"  .1000E+01", "  .4000E+01", kZero},
                    {rootLine(" -.4000E+01", kZero), rootLine(kZero, kZero)}}) +
    gainBlock("  .4000000E+01", {poleLine(" -.2000E+01", kZero, "  .2000E+01", k180),
                                 poleLine(" -.2000E+01", kZero, "  .2000E+01", k180)});

const Problem kProblems[] = {
    {"factored G with real zero, pairs and gain term; unity H", typeFactoredWithPairs, "-1 1 1",
     "2", kFactoredWithPairs},
    {"unfactored G; factored H", typeUnfactoredWithFactoredH, "0.5 0 3", "2",
     kUnfactoredWithFactoredH},
    {"factored G; unfactored H", typeFactoredWithUnfactoredH, "4 0 1", "1",
     kFactoredWithUnfactoredH},
};

struct Folder {
  TempDir dir;
  std::vector<std::string> args(std::vector<std::string> more = {}) const {
    std::vector<std::string> a = {"--display=none", "--printer=" + dir.file("printer.txt")};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  ProgramRun go(const std::string& script) const {
    return runProgram(RL_PROGRAM, args(), script, dir.path());
  }
  bool has(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
  }
  std::string read(const std::string& name) const { return readFile(dir.file(name)); }
};

Transcript onePassRun(const Problem& p, std::string_view dest) {
  Transcript t;
  t.startUp("1", dest, "1", "listing.txt");
  p.type(t);
  t.gains(p.sweep, p.points).key("").rerun({"N"}).save("N").another({"N"}).stop();
  return t;
}

// Runs the typed script in `f`: the run ends normally, the console shows
// exactly what was typed and answered, and nothing goes to the error output.
void expectCleanRun(const Folder& f, const Transcript& t) {
  auto run = f.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err, "");
}

// True when err is exactly one error-stop frame: CR LF, "run-time error ",
// a code, ": ", the statement and unit, ")", CR LF, "- ", a message, CR LF.
bool isErrorFrame(std::string_view err, std::string_view statement) {
  constexpr std::string_view kHead = "\r\nrun-time error ";
  if (err.substr(0, kHead.size()) != kHead) return false;
  err.remove_prefix(kHead.size());
  std::size_t digits = 0;
  while (digits < err.size() && err[digits] >= '0' && err[digits] <= '9') ++digits;
  if (digits == 0) return false;
  err.remove_prefix(digits);
  const std::string middle = ": " + std::string(statement) + "\r\n- ";
  if (err.substr(0, middle.size()) != middle) return false;
  err.remove_prefix(middle.size());
  const std::size_t end = err.find("\r\n");
  return end != std::string_view::npos && end > 0 && end + 2 == err.size() &&
         err.substr(0, end).find_first_of("\r\n") == std::string_view::npos;
}

TEST(ListingEndToEndTest, TypedProblemsListOnTheListingFileExactly) {
  for (const Problem& p : kProblems) {
    SCOPED_TRACE(p.name);
    Folder f;
    expectCleanRun(f, onePassRun(p, "2"));
    EXPECT_EQ(rootRunsSorted(f.read("listing.txt"), "\r\n"),
              rootRunsSorted(diskBytes(p.listing), "\r\n"));
    EXPECT_FALSE(f.has("printer.txt"));
  }
}

TEST(ListingEndToEndTest, TypedProblemsListOnThePrinterWithLineControl) {
  for (const Problem& p : kProblems) {
    SCOPED_TRACE(p.name);
    Folder f;
    expectCleanRun(f, onePassRun(p, "1"));
    EXPECT_EQ(rootRunsSorted(f.read("printer.txt"), "\r\n"),
              rootRunsSorted(printerBytes(p.listing), "\r\n"));
  }
}

TEST(ListingEndToEndTest, DestinationZeroListsNowhere) {
  for (const Problem& p : kProblems) {
    SCOPED_TRACE(p.name);
    Folder f;
    expectCleanRun(f, onePassRun(p, "0"));
    EXPECT_FALSE(f.has("printer.txt"));
    EXPECT_EQ(f.files(), 0u);
  }
}

// Unit 1 is connected to the printer again for the second problem, under
// the same name: the connection, and its open line, carry on.
TEST(ListingEndToEndTest, TwoProblemsOnThePrinterFollowOnInOneStream) {
  Folder f;
  Transcript t;
  t.startUp("1", "1", "1");
  kProblems[1].type(t);
  t.gains(kProblems[1].sweep, kProblems[1].points).key("").rerun({"N"}).save("N").another({"Y"});
  t.startUp("3", "1", "1");
  kProblems[2].type(t);
  t.gains(kProblems[2].sweep, kProblems[2].points).key("").rerun({"N"}).save("N").another({"N"});
  t.stop();
  auto run = f.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(rootRunsSorted(f.read("printer.txt"), "\r\n"),
            rootRunsSorted(printerBytes(kProblems[1].listing + kProblems[2].listing), "\r\n"));
}

// Destination 6 is a console unit: the listing shows among the questions,
// under the console's line rules.
TEST(ListingEndToEndTest, DestinationSixListsOnTheConsole) {
  const Problem& p = kProblems[2];  // a double pole: its two lines are alike
  auto shown = [](Transcript& t, const Records& r) {
    for (std::string l : r) {
      while (!l.empty() && l.back() == ' ') l.pop_back();
      t.record(l);
    }
  };
  const Records report(p.listing.begin(), p.listing.end() - 6);
  const Records block(p.listing.end() - 6, p.listing.end());
  Transcript t;
  t.startUp("1", "6", "1");
  p.type(t);
  shown(t, report);
  t.gains(p.sweep, p.points);
  shown(t, block);
  t.key("").rerun({"N"}).save("N").another({"N"}).stop();
  Folder f;
  expectCleanRun(f, t);
  EXPECT_FALSE(f.has("printer.txt"));
}

// Failures the text I/O cannot get past: the error stop names the
// statement and the unit's name.
TEST(ListingEndToEndTest, ErrorStopNamesTheFailedStatementAndItsUnit) {
  struct Case {
    const char* what;
    const char* script;
    const char* statement;  // as the frame shows it
  };
  const Case cases[] = {
      {"device name as listing file", "1\n2\nPRN\n", "REWIND(PRN)"},
      {"missing problem file", "1\n0\n2\nmissing.dat\n", "OPEN(missing.dat)"},
      {"problem file that ends early", "1\n0\n2\nshort.dat\n", "READ(short.dat)"},
      {"letter for a count", "1\n0\n1\n1\nx\n", "READ(CON)"},
      {"count typed as a real", "1\n0\n1\n1\n2.0\n", "READ(CON)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    writeFile(f.dir.file("short.dat"),
              "   0   .1000E+02\r\n   2   .1000E+01   .2000E+01   .0000E+00\r\n");
    auto run = f.go(c.script);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(isErrorFrame(run.err, c.statement)) << run.err;
    EXPECT_EQ(run.out.find("Stop - Program terminated."), std::string::npos);
  }
}

// A blank listing-file name with no words left on the command line is asked
// for by the text I/O layer.
TEST(ListingEndToEndTest, BlankListingFileNameIsAskedForUntilOneIsTyped) {
  Folder f;
  Transcript t;
  t.displayMode("1").destination("2").fileName("");
  t.nameAsked(2).answer("").nameAsked(2).answer("asked.lis").source("1");
  kProblems[2].type(t);
  t.gains(kProblems[2].sweep, kProblems[2].points).key("").rerun({"N"}).save("N");
  t.another({"N"}).stop();
  auto run = f.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(rootRunsSorted(f.read("asked.lis"), "\r\n"),
            rootRunsSorted(diskBytes(kProblems[2].listing), "\r\n"));
}

// G(s) = 1 (no zeros, no poles), unity feedback: the extent keeps its start
// values, both axes are out of the automatic range and asked for, and the
// listing has coefficients but no roots at all.
TEST(ListingEndToEndTest, ProblemWithoutRootsAsksBothScalesAndListsNoRoots) {
  Folder f;
  Transcript t;
  t.startUp("1", "2", "1", "listing.txt").factoredG({{}, {}, "1", {}, {}}).unityH();
  t.gains("1 0 1", "1").outOfRange().manualScale("1", "-1", "10");
  t.outOfRange().manualScale("5", "-5", "10").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  expectCleanRun(f, t);
  EXPECT_EQ(f.read("listing.txt"),
            diskBytes(openLoopReport({{"  .1000E+01"}, {}, {"  .1000E+01"}, {}}) +
                      gainBlock("  .1000000E+01", {})));
}

// The file names typed are the files written, however long the line: a
// listing name and a save name of more than the 20 and 60 characters that
// once were kept, both in a folder; trailing blanks do not count.
TEST(ListingEndToEndTest, FileNamesAreTheWholeLinesTyped) {
  Folder f;
  std::filesystem::create_directory(f.dir.file("results"));
  const std::string listing = "results/third_order_system.lst";
  const std::string saved = "results/" + std::string(60, 'p') + ".dat";
  Transcript t;
  t.startUp("1", "2", "1", listing + "   ");
  kProblems[2].type(t);
  t.gains(kProblems[2].sweep, kProblems[2].points).key("").rerun({"N"}).save("Y");
  t.saveAs(saved).another({"N"}).stop();
  auto run = f.go(t.script());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, t.screen());
  EXPECT_TRUE(f.has(listing));
  EXPECT_TRUE(f.has(saved));
  EXPECT_EQ(f.files(), 1u);  // the folder, holding just the two files
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.file("results")),
                          std::filesystem::directory_iterator()),
            2);
}

// ---- the problem file ----

// G(s) = 10/(s(s+2)), unity feedback.
const std::string kProblemFile =
    "   0   .1000E+02\r\n   2   .1000E+01   .2000E+01   .0000E+00\r\n"
    "   0   .1000E+01\r\n   0   .1000E+01\r\n";
void typeTenOverS(Transcript& t) {
  t.factoredG({{}, {}, "10", {"0", "-2"}, {}}).unityH();
}
// s^2+2s+10K: gain 1 gives -1 +/- 3j, 0.5 gives -1 +/- 2j, 0.2 gives -1 +/- j.
const Records kTenOverSReport =
    openLoopReport({{"  .1000E+02"},
                    {},
                    {"  .1000E+01", "  .2000E+01", kZero},
                    {rootLine(" -.2000E+01", kZero), rootLine(kZero, kZero)}});
const Records kTenOverSGainOne = gainBlock(
    "  .1000000E+01", {poleLine(" -.1000E+01", "  .3000E+01", "  .3162E+01", "  .1084E+03"),
                       poleLine(" -.1000E+01", " -.3000E+01", "  .3162E+01", "  .2516E+03")});
const Records kTenOverSGainFifth = gainBlock(
    "  .2000000E+00", {poleLine(" -.1000E+01", "  .1000E+01", "  .1414E+01", "  .1350E+03"),
                       poleLine(" -.1000E+01", " -.1000E+01", "  .1414E+01", "  .2250E+03")});

TEST(ListingEndToEndTest, ProblemLoadedFromAFileListsItsOpenLoopAndGains) {
  Folder f;
  writeFile(f.dir.file("problem.dat"), kProblemFile);
  Transcript t;
  t.startUp("3", "2", "2", "listing.txt").loadFrom("problem.dat").gains("0 1 1", "1").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  expectCleanRun(f, t);
  EXPECT_EQ(rootRunsSorted(f.read("listing.txt"), "\r\n"),
            rootRunsSorted(diskBytes(kTenOverSReport + kTenOverSGainOne), "\r\n"));
  EXPECT_EQ(f.read("problem.dat"), kProblemFile);  // loading leaves it as it was
}

// A hand-written problem file: each number in its own 12-column field, in
// any form the field reads; without a decimal point the last four digits
// are decimals. G(s) = 2.5/(s^2+4s), unity feedback.
TEST(ListingEndToEndTest, HandWrittenProblemFileLoadsByItsFields) {
  Folder f;
  writeFile(f.dir.file("hand.dat"),
            "   0       25000\r\n"
            "   2         1.0        4.E0          0.\r\n"
            "   0         1.0\r\n"
            "   0        1.E0\r\n");
  Transcript t;
  t.startUp("1", "2", "2", "listing.txt").loadFrom("hand.dat").gains("0 1.6 1", "1").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  expectCleanRun(f, t);
  const Records expected =
      openLoopReport({{"  .2500E+01"},
                      {},
                      {"  .1000E+01", "  .4000E+01", kZero},
                      {rootLine(" -.4000E+01", kZero), rootLine(kZero, kZero)}}) +
      gainBlock("  .1600000E+01", {poleLine(" -.2000E+01", kZero, "  .2000E+01", k180),
                                   poleLine(" -.2000E+01", kZero, "  .2000E+01", k180)});
  EXPECT_EQ(rootRunsSorted(f.read("listing.txt"), "\r\n"),
            rootRunsSorted(diskBytes(expected), "\r\n"));
}

TEST(ListingEndToEndTest, SavedProblemHasTheFourRecordsAndLoadsBackInTheSameRun) {
  Folder f;
  Transcript t;
  t.startUp("1", "2", "1", "first.lis");
  typeTenOverS(t);
  t.gains("0 1 1", "1").key("").rerun({"N"}).save("Y").saveAs("saved.dat").another({"Y"});
  t.startUp("1", "2", "2", "second.lis").loadFrom("saved.dat").gains("0 1 1", "1").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  expectCleanRun(f, t);
  EXPECT_EQ(f.read("saved.dat"), kProblemFile);
  const std::string expected =
      rootRunsSorted(diskBytes(kTenOverSReport + kTenOverSGainOne), "\r\n");
  EXPECT_EQ(rootRunsSorted(f.read("first.lis"), "\r\n"), expected);
  EXPECT_EQ(rootRunsSorted(f.read("second.lis"), "\r\n"), expected);
}

TEST(ListingEndToEndTest, SavingAgainUnderTheSameNameWritesFromTheBeginning) {
  Folder f;
  Transcript t;
  t.startUp("1", "0", "1");
  kProblems[0].type(t);  // records of orders 3 and 4: longer than the next
  t.gains("0 1 1", "1").key("").rerun({"N"}).save("y").saveAs("same.dat").another({"Y"});
  t.startUp("1", "0", "1");
  typeTenOverS(t);
  t.gains("0 1 1", "1").key("").rerun({"N"}).save("Y").saveAs("same.dat").another({"N"}).stop();
  auto run = f.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  // What lay beyond the new records is the writer's business; the load
  // reads the first four.
  EXPECT_EQ(f.read("same.dat").substr(0, kProblemFile.size()), kProblemFile);
}

// Destination 2, then 0 before the second pass, then 2 again before the
// third: the file reopened under the same name is written from its
// beginning and holds only the third pass.
Transcript outputChangeRun() {
  Transcript t;
  t.startUp("1", "2", "1", "run.lis");
  typeTenOverS(t);
  t.gains("0 1 1", "1").key("");
  t.rerun({"Y"}).gains("0 0.5 1", "1").changeOutput("Y").newDestination("0").key("");
  t.rerun({"Y"}).gains("0 0.2 1", "1").changeOutput("y").newDestination("2").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  return t;
}

TEST(ListingEndToEndTest, ListingFileReopenedAtAChangeOfOutputHoldsOnlyWhatFollowed) {
  Folder f;
  Transcript t = outputChangeRun();
  expectCleanRun(f, t);
  EXPECT_EQ(rootRunsSorted(f.read("run.lis"), "\r\n"),
            rootRunsSorted(diskBytes(kTenOverSGainFifth), "\r\n"));
}

// A destination that names no connected unit opens that unit on the spot at
// the first listing line, as a file named by the next command-line word or,
// with none left, by the name typed when asked.
TEST(ListingEndToEndTest, UnconnectedDestinationUnitOpensAFileAtTheFirstListingLine) {
  const Problem& p = kProblems[2];
  for (bool word : {true, false}) {
    SCOPED_TRACE(word ? "command-line word" : "name asked for");
    Folder f;
    Transcript t;
    t.startUp("1", "7", "1");
    p.type(t);
    if (!word) t.nameAsked(7).answer("unit7.lis");
    t.gains(p.sweep, p.points).key("").rerun({"N"}).save("N").another({"N"}).stop();
    auto args = f.args();
    if (word) args.insert(args.end(), {"--", "unit7.lis"});
    auto run = runProgram(RL_PROGRAM, args, t.script(), f.dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, t.screen());
    EXPECT_EQ(rootRunsSorted(f.read("unit7.lis"), "\r\n"),
              rootRunsSorted(diskBytes(p.listing), "\r\n"));
  }
}

// From the listing file to the printer before the second pass: the file
// keeps the open-loop report and the first pass, the printer gets the second.
TEST(ListingEndToEndTest, ChangeFromTheListingFileToThePrinterSplitsTheListing) {
  Folder f;
  Transcript t;
  t.startUp("1", "2", "1", "run.lis");
  typeTenOverS(t);
  t.gains("0 1 1", "1").key("");
  t.rerun({"Y"}).gains("0 0.2 1", "1").changeOutput("Y").newDestination("1").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  auto run = f.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(rootRunsSorted(f.read("run.lis"), "\r\n"),
            rootRunsSorted(diskBytes(kTenOverSReport + kTenOverSGainOne), "\r\n"));
  EXPECT_EQ(rootRunsSorted(f.read("printer.txt"), "\r\n"),
            rootRunsSorted(printerBytes(kTenOverSGainFifth), "\r\n"));
}

// ---- the end of input ----

std::vector<std::string> scriptLines(const std::string& script) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = script.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(script.substr(at, nl - at));
  return lines;
}

std::string firstLines(const std::vector<std::string>& lines, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += lines[i] + "\n";
  return s;
}

TEST(ListingEndToEndTest, EndOfInputAtAnyQuestionIsTheErrorStop) {
  const auto lines = scriptLines(outputChangeRun().script());
  // The last line ends the run normally; every shorter input ends it at a
  // question (an input that ends at the key wait ends it at the next one).
  for (std::size_t cut = 0; cut + 1 < lines.size(); ++cut) {
    SCOPED_TRACE("input ends after " + std::to_string(cut) + " lines");
    Folder f;
    auto run = f.go(firstLines(lines, cut));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(isErrorFrame(run.err, "READ(CON)")) << run.err;
    EXPECT_EQ(run.out.find("Stop - Program terminated."), std::string::npos);
  }
}

TEST(ListingEndToEndTest, ListingFileAtTheErrorStopHoldsEverythingWrittenBefore) {
  const auto lines = scriptLines(outputChangeRun().script());
  struct Cut {
    std::size_t lines;
    bool exists;
    Records listing;
  };
  // Lines: 1-4 start-up (the file opened after line 3), 5-12 entry, 13-14
  // gains, 15 key, 16 rerun, 17-18 gains, 19-20 change to 0.
  const Cut cuts[] = {
      {2, false, {}},                                  // before the file name
      {8, true, {}},                                   // during the entry
      {12, true, kTenOverSReport},                     // at the gain question
      {14, true, kTenOverSReport + kTenOverSGainOne},  // at the key wait
      {20, true, kTenOverSReport + kTenOverSGainOne},  // after the close at the change
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE("input ends after " + std::to_string(c.lines) + " lines");
    Folder f;
    auto run = f.go(firstLines(lines, c.lines));
    EXPECT_EQ(run.exitStatus, 1);
    ASSERT_EQ(f.has("run.lis"), c.exists);
    if (c.exists) {
      EXPECT_EQ(rootRunsSorted(f.read("run.lis"), "\r\n"),
                rootRunsSorted(diskBytes(c.listing), "\r\n"));
    }
  }
}

}  // namespace
}  // namespace rl::testing
