#include "problem/closed_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/sweep_recorder.h"
#include "support/dialogue_rig.h"
#include "support/problem_setup.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace rl::testing {
namespace {

// One closed-loop pole line: real, imaginary, magnitude and angle as E11.4
// field texts, with the blanks of 2X,2(E11.4,2X),8X,2(E11.4,2X).
std::string poleLine(const char* re, const char* im, const char* mag, const char* angle) {
  return std::string("  ") + re + "  " + im + "  " + "        " + mag + "  " + angle + "  ";
}

// GH = 1 / (s (s + 4)): open-loop poles 0 and -4.
struct ClosedLoop : ::testing::Test {
  DialogueRig rig{""};
  dialogue::RunState& st = rig.state();
  TempDir dir;
  const problem::Polynomial ghNum = poly({1.0f});
  const problem::Polynomial ghDen = poly({1.0f, 4.0f, 0.0f});
  // The poles of the gain, listed.
  problem::Roots listGain(float gain) {
    const problem::Roots poles = problem::closedLoopPolesOf(ghNum, ghDen, gain);
    rig.dialogue.listClosedLoop(gain, poles);
    return poles;
  }
  // Lists one pole of the gain as if the root finder had found it.
  void listPole(float re, float im, float gain = 0.0f) {
    problem::Roots poles;
    poles.count = 1;
    poles.re[0] = re;
    poles.im[0] = im;
    rig.dialogue.listClosedLoop(gain, poles);
  }
  // Lists the gains on a fresh disk listing file and returns its bytes.
  std::string diskListing(std::initializer_list<float> gains) {
    const std::string path = dir.file("listing.txt");
    st.outputDestination = 2;
    rig.io.openUnit(2, path, "UNKNOWN");
    for (float g : gains) EXPECT_EQ(listGain(g).count, 2);
    rig.io.closeUnit(2, "KEEP");
    return readFile(path);
  }
  // The pole lines of a disk listing of one gain, sorted.
  std::vector<std::string> poleLines(const std::string& listing) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < listing.size()) {
      const std::size_t end = listing.find("\r\n", at);
      lines.push_back(listing.substr(at, end - at));
      at = end + 2;
    }
    std::vector<std::string> poles(lines.begin() + 4, lines.end());
    std::sort(poles.begin(), poles.end());
    return poles;
  }
};

const std::string kHeadings =
    "  CLOSED LOOP POLES\r\n"
    "      RECTANGULAR FORM                     POLAR FORM";

TEST_F(ClosedLoop, GainZeroListsTheOpenLoopPolesOnTheDiskFile) {
  // The origin root is split off first and takes the last slot.
  EXPECT_EQ(diskListing({0.0f}),
            "     \r\n"
            "  GAIN =   .0000000E+00\r\n" +
                kHeadings + "\r\n" +
                poleLine(" -.4000E+01", "  .0000E+00", "  .4000E+01", "  .1800E+03") + "\r\n" +
                poleLine("  .0000E+00", "  .0000E+00", "  .0000E+00", "  .0000E+00") + "\r\n");
}

TEST_F(ClosedLoop, AComplexPairListsItsModulusAndAnglesInBothHalfPlanes) {
  // s^2 + 4s + 8: -2 +- 2j, modulus sqrt(8), angles 135 and 225 degrees.
  const std::string listing = diskListing({8.0f});
  EXPECT_EQ(listing.substr(0, 32), "     \r\n  GAIN =   .8000000E+01\r\n");
  std::vector<std::string> want = {
      poleLine(" -.2000E+01", " -.2000E+01", "  .2828E+01", "  .2250E+03"),
      poleLine(" -.2000E+01", "  .2000E+01", "  .2828E+01", "  .1350E+03"),
  };
  std::sort(want.begin(), want.end());
  EXPECT_EQ(poleLines(listing), want);
}

TEST_F(ClosedLoop, PrinterLinesDropTheirControlCharacterAndGoWhereTheDestinationIsNow) {
  rig.io.openUnit(1, "LPT1");
  st.outputDestination = 1;
  listGain(0.0f);
  const std::string path = dir.file("listing.txt");
  rig.io.openUnit(2, path, "UNKNOWN");
  st.outputDestination = 2;
  listGain(0.0f);
  rig.io.closeUnit(2, "KEEP");
  rig.io.closeUnit(1, "KEEP");
  EXPECT_EQ(rig.printer.text,
            "\r\n"
            " GAIN =   .0000000E+00\r\n"
            " CLOSED LOOP POLES\r\n"
            "     RECTANGULAR FORM                     POLAR FORM\r\n"
            "  -.4000E+01    .0000E+00            .4000E+01    .1800E+03\r\n"
            "   .0000E+00    .0000E+00            .0000E+00    .0000E+00\r\n");
  EXPECT_EQ(readFile(path).substr(0, 32), "     \r\n  GAIN =   .0000000E+00\r\n");
  EXPECT_EQ(rig.out.text, "");
}

TEST_F(ClosedLoop, DestinationZeroWritesNothingAnywhere) {
  st.outputDestination = 0;
  EXPECT_EQ(listGain(3.0f).count, 2);
  EXPECT_EQ(rig.out.text + rig.printer.text + rig.aux.text + rig.err.text, "");
}

TEST_F(ClosedLoop, NonFiniteValuesListAsAsteriskFields) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string path = dir.file("listing.txt");
  st.outputDestination = 2;
  rig.io.openUnit(2, path, "UNKNOWN");
  listPole(nan, nan, std::numeric_limits<float>::infinity());
  rig.io.closeUnit(2, "KEEP");
  const std::string stars(11, '*');
  EXPECT_EQ(readFile(path),
            "     \r\n  GAIN = **************\r\n" + kHeadings + "\r\n" +
                poleLine(stars.c_str(), stars.c_str(), stars.c_str(), stars.c_str()) + "\r\n");
}

TEST_F(ClosedLoop, ARootTheFinderDidNotFindListsItsMarkerWithAFiniteModulus) {
  const std::string path = dir.file("listing.txt");
  st.outputDestination = 2;
  rig.io.openUnit(2, path, "UNKNOWN");
  listPole(1.0e38f, 1.0e38f);
  rig.io.closeUnit(2, "KEEP");
  // sqrt(2) x 1.0E38 = 1.414E38; the angle is atan(1) = 45 degrees.
  EXPECT_NE(
      readFile(path).find(poleLine("  .1000E+39", "  .1000E+39", "  .1414E+39", "  .4500E+02")),
      std::string::npos);
}

}  // namespace
}  // namespace rl::testing

namespace rl::testing {
namespace {

// Keeps what the dialogue hands to the recorder.
struct RecordedGain {
  int problem;
  int pass;
  float gain;
  std::vector<problem::PoleRow> poles;
};
struct FakeRecorder : dialogue::SweepRecorder {
  void sweptGain(int problem, int pass, float gain,
                 std::span<const problem::PoleRow> poles) override {
    gains.push_back({problem, pass, gain, {poles.begin(), poles.end()}});
  }
  void traced(int problem, const trace::Trace& t) override {
    tracedProblems.push_back(problem);
    tracedBranches.push_back(t.branches.size());
  }
  std::vector<RecordedGain> gains;
  std::vector<int> tracedProblems;
  std::vector<std::size_t> tracedBranches;
};

// G(s) = 1/(s(s+4)) twice: two passes of the first problem, one of the second.
Transcript twoProblems(std::string_view dest, std::string_view listingName) {
  Transcript t;
  t.startUp("1", dest, "1", listingName).factoredG({{}, {}, "1", {"0", "-4"}, {}}).unityH();
  t.gains("1 0 2", "2").key("");
  t.rerun({"Y"}).gains("0 1 1", "1").changeOutput("N").key("");
  t.rerun({"N"}).save("N").another({"Y"});
  t.startUp("1", "0", "1").factoredG({{}, {}, "1", {"0", "-4"}, {}}).unityH();
  t.gains("1 0 2", "1").key("").rerun({"N"}).save("N").another({"N"}).stop();
  return t;
}

std::vector<RecordedGain> recordedRun(std::string_view dest, FakeRecorder& recorder) {
  TempDir dir;
  const std::string listing = dir.file("list.txt");
  DialogueRig rig(twoProblems(dest, listing).script(), {}, false, false, Console::Redirected, false,
                  &recorder);
  EXPECT_EQ(rig.runWhole(), 0);
  return recorder.gains;
}

TEST(RecordClosedLoop, EverySweptGainIsRecordedWithItsProblemAndPass) {
  FakeRecorder recorder;
  const auto gains = recordedRun("0", recorder);
  ASSERT_EQ(gains.size(), 4u);
  const int problems[] = {1, 1, 1, 2};
  const int passes[] = {1, 1, 2, 1};
  const float values[] = {2.0f, 4.0f, 1.0f, 2.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(gains[i].problem, problems[i]) << i;
    EXPECT_EQ(gains[i].pass, passes[i]) << i;
    EXPECT_EQ(gains[i].gain, values[i]) << i;
    EXPECT_EQ(gains[i].poles.size(), 2u) << i;
  }
  EXPECT_EQ(recorder.tracedProblems, (std::vector<int>{1, 2}));
  EXPECT_EQ(recorder.tracedBranches, (std::vector<std::size_t>{2, 2}));
}

// K = 4: s^2 + 4s + 4, the double pole -2 (modulus 2, angle 180, damping 1,
// natural frequency 2).
TEST(RecordClosedLoop, PolesAreTheListedOnesWhateverTheDestination) {
  FakeRecorder screenOnly;
  FakeRecorder onDisk;
  const auto a = recordedRun("0", screenOnly);
  const auto b = recordedRun("2", onDisk);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a[i].poles.size(); ++j) {
      EXPECT_EQ(a[i].poles[j].re, b[i].poles[j].re);
      EXPECT_EQ(a[i].poles[j].im, b[i].poles[j].im);
    }
  for (const problem::PoleRow& p : a[1].poles) {
    EXPECT_NEAR(p.re, -2.0f, 1e-3f);
    EXPECT_EQ(p.im, 0.0f);
    EXPECT_NEAR(p.magnitude, 2.0f, 1e-3f);
    EXPECT_EQ(p.angleDeg, 180.0f);
    EXPECT_EQ(p.damping, 1.0f);
    EXPECT_NEAR(p.naturalFrequency, 2.0f, 1e-3f);
  }
}

// 1/(s(s+2)) at K = 2 on the printer: --sketch reaches the listed lines,
// which then carry the damping ratio and natural frequency of -1 +- j (the
// columns' values are the listing's tests). The line of -1 - j is not the
// last, so it is followed by its CR LF either way.
TEST(ClosedLoopSketch, TheOptionAddsTheDampingColumnsToTheListedLines) {
  for (bool sketch : {true, false}) {
    SCOPED_TRACE(sketch ? "--sketch" : "without it");
    DialogueRig rig("", {}, sketch);
    rig.state().outputDestination = 1;
    EXPECT_EQ(rig.run([&] {
      rig.io.openUnit(1, "LPT1");
      rig.dialogue.listClosedLoop(2.0f,
                                  problem::closedLoopPolesOf(poly({1}), poly({1, 2, 0}), 2.0f));
    }),
              -1);
    const std::string& text = rig.printer.text;
    const std::string line = "\r\n  -.1000E+01   -.1000E+01            .1414E+01    .2250E+03";
    EXPECT_NE(text.find(line + (sketch ? "    .7071E+00    .1414E+01\r\n" : "\r\n")),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("DAMPING") != std::string::npos, sketch) << text;
  }
}

}  // namespace
}  // namespace rl::testing
