#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "adapter/font.h"
#include "problem/closed_loop.h"
#include "problem/open_loop.h"
#include "support/dialogue_rig.h"
#include "support/ega_screen.h"
#include "support/fakes.h"
#include "support/problem_setup.h"
#include "support/run_program.h"
#include "support/open_loop_setup.h"

namespace rl::testing {
namespace {

using dialogue::RunState;

// ---------------------------------------------------------------- scales

// The rig's input is redirected, so an answered prompt leaves its line
// open and the next prompt or message continues it, first blank shown.
const std::string kOutOfRange = "   Data out of autoscaling range.\r\n";
const std::string kQuestions =
    "   Enter maximum scale value. ==> "
    "    Enter minimum scale value. ==> "
    "    Enter number of major divisions ==> ";
const std::string kRejected = " SCALE MAXIMUM MUST EXCEED MINIMUM, DIVISIONS MUST BE ABOVE 0\r\n";

using dialogue::ScaleRequest;
constexpr ScaleRequest kX = ScaleRequest::XAxis;
constexpr ScaleRequest kY = ScaleRequest::YAxis;
constexpr ScaleRequest kAsk = ScaleRequest::Ask;

struct ScaleCase {
  const char* what;
  float high, low;
  ScaleRequest request;
  const char* answers;
  float top, step;
  std::int16_t decimals;
  std::string console;
};

const std::vector<ScaleCase> kScaleCases = {
    {"poles 0 and -4, x axis", 0.5f, 1.2f * -4.0f, kX, "", 1.0f, 1.0f, 0, ""},
    {"poles 0 and -4, y axis", 1.3f * 2.0f, -1.3f * 2.0f, kY, "", 5.0f, 1.0f, 0, ""},
    {"range exactly 1", 1.0f, 0.0f, kX, "", 1.0f, 0.1f, 1, ""},
    {"range 1.0001", 1.0001f, 0.0f, kX, "", 1.0f, 0.2f, 1, ""},
    {"range 2.3", 2.3f, 0.0f, kX, "", 2.5f, 0.5f, 1, ""},
    {"range 150", 150.0f, 0.0f, kX, "", 160.0f, 20.0f, 0, ""},
    {"range exactly 10000", 10000.0f, 0.0f, kX, "", 10000.0f, 1000.0f, 0, ""},
    {"high 0", 0.0f, -4.8f, kX, "", 0.0f, 0.5f, 1, ""},
    {"high -3, low -10", -3.0f, -10.0f, kX, "", -3.0f, 1.0f, 0, ""},
    {"y extent 0", 0.0f, 0.0f, kY, "1\n-1\n10\n", 1.0f, 0.2f, -1, kOutOfRange + kQuestions},
    {"high below low", 1.0f, 5.0f, kX, "10\n0\n5\n", 10.0f, 2.0f, 0, kOutOfRange + kQuestions},
    {"range above 10000", 20000.0f, 0.0f, kX, "10\n0\n5\n", 10.0f, 2.0f, 1,
     kOutOfRange + kQuestions},
    {"asked at once", 0.5f, -4.8f, kAsk, "10\n0\n5\n", 10.0f, 2.0f, 1, kQuestions},
    {"rejected answers asked again", 0.0f, 0.0f, kX, "5\n5\n1\n10\n0\n0\n10\n0\n5\n", 10.0f, 2.0f,
     0, kOutOfRange + kQuestions + kRejected + kQuestions + kRejected + kQuestions},
};

TEST(ChooseAxisScale, FollowsTheStepTableTheTopRuleAndTheManualQuestions) {
  for (const ScaleCase& c : kScaleCases) {
    DialogueRig rig(c.answers);
    float topAnswer = -99.0f;
    dialogue::AxisScale scale;
    EXPECT_EQ(
        rig.run([&] { scale = rig.dialogue.chooseAxisScale(c.high, c.low, c.request, topAnswer); }),
        -1)
        << c.what;
    EXPECT_NEAR(scale.top, c.top, 1e-5f * std::max(1.0f, std::fabs(c.top))) << c.what;
    EXPECT_FLOAT_EQ(scale.step, c.step) << c.what;
    EXPECT_EQ(scale.decimals, c.decimals) << c.what;
    EXPECT_EQ(rig.out.text, c.console) << c.what;
    EXPECT_EQ(rig.in.linesRead, std::count(c.answers, c.answers + std::strlen(c.answers), '\n'))
        << c.what;
  }
}

TEST(ChooseAxisScale, ATopCountThatOutgrowsSinglePrecisionStillEnds) {
  // 1.0E11 and 8192 below it: a range of 8192 and a step of 1000, which a
  // single-precision sum stops growing by long before it reaches the high.
  for (float high : {1.0e11f, -1.0e11f}) {
    DialogueRig rig("");
    float topAnswer = 0.0f;
    const dialogue::AxisScale scale =
        rig.dialogue.chooseAxisScale(high, high - 8192.0f, kX, topAnswer);
    EXPECT_EQ(scale.step, 1000.0f) << high;
    EXPECT_EQ(scale.decimals, 0) << high;
    EXPECT_TRUE(std::isfinite(scale.top)) << high;
    EXPECT_EQ(rig.out.text, "") << high;
  }
}

TEST(ChooseAxisScale, AnEndOfInputDuringTheQuestionsEndsTheRunWithTheErrorStop) {
  DialogueRig rig("5\n5\n");
  float topAnswer = 0.0f;
  EXPECT_EQ(rig.run([&] { rig.dialogue.chooseAxisScale(0.0f, 0.0f, kAsk, topAnswer); }), 1);
}

// ---------------------------------------------------------------- passes

// What the screen held when the pass waited for its key.
struct WaitRecorder : dialogue::PlotPassObserver {
  explicit WaitRecorder(const adapter::DisplayAdapter& d) : display(d) {}
  void beforeKeyWait() override {
    ++waits;
    graphicsAtWait = display.graphics();
    screen.assign(display.pixels().begin(), display.pixels().end());
  }
  const adapter::DisplayAdapter& display;
  int waits = 0;
  bool graphicsAtWait = false;
  std::vector<std::uint8_t> screen;
};

struct ModeCounter : adapter::DisplayObserver {
  void modeChanged() override { ++changes; }
  void pixelsChanged() override {}
  int changes = 0;
};

// The display-mode settings of the start-up question.
struct DisplaySetup {
  std::int16_t mode, code, leftColumn, rightColumn, bottomRow, topRow;
  std::int16_t grid, marker, locus;        // what the colour fields hold
  int drawnGrid, drawnMarker, drawnLocus;  // what the screen shows
  int topPixelRow, cellHeight;
};

const DisplaySetup kEga = {1, 16, 40, 600, 20, 340, 7, 13, 14, 7, 13, 14, 349, 14};
const DisplaySetup kCgaHigh = {2, 6, 40, 600, 10, 190, 0, 0, 0, 1, 1, 1, 199, 8};
const DisplaySetup kCgaMedium = {3, 4, 10, 310, 10, 190, 3, 2, 1, 3, 2, 1, 199, 8};

// A dialogue over the rig's console and display, with queued keys and a
// recorder of the key waits.
struct PassRig {
  explicit PassRig(std::string_view script = "") : rig(script) { rig.display.setObserver(&modes); }
  DialogueRig rig;
  FakeKeyboard keys;
  WaitRecorder waits{rig.display};
  ModeCounter modes;
  dialogue::Dialogue dialogue{{rig.io, rig.plot, keys, rig.speaker, &waits}};
  RunState& st = DialogueProbe::state(dialogue);
  TempDir dir;
  std::string listingPath = dir.file("listing.txt");

  // GH = 1 / (s (s + 4)) with the extent the open-loop report gives it.
  void problem(const DisplaySetup& d) {
    st.displayModeAnswer = d.mode;
    st.screenMode = plot::ScreenMode{d.code};
    st.leftColumn = d.leftColumn;
    st.rightColumn = d.rightColumn;
    st.bottomRow = d.bottomRow;
    st.topRow = d.topRow;
    st.gridColour = d.grid;
    st.markerColour = d.marker;
    st.locusColour = d.locus;
    ghNum = poly({1.0f});
    ghDen = poly({1.0f, 4.0f, 0.0f});
    extent = {-4.0f, 0.5f, 2.0f};
  }
  void gains(float initial, float increment, float multiplier, std::int16_t points) {
    st.sweep.initialGain = initial;
    st.sweep.increment = increment;
    st.sweep.multiplier = multiplier;
    st.sweep.points = points;
  }
  // Runs one pass with the listing on a disk file; returns the exit status
  // (-1: the pass returned).
  int pass() {
    st.outputDestination = 2;
    rig.io.openUnit(2, listingPath, "UNKNOWN");
    const int status = rig.run([&] { window = dialogue.drawRootLocus(openLoop()); });
    rig.io.closeUnit(2, "KEEP");
    return status;
  }
  problem::OpenLoop openLoop() const {
    return {ghNum, ghDen, problem::rootsOfOpenLoop(ghNum, ghDen), extent, {}};
  }
  problem::Polynomial ghNum, ghDen;
  problem::PlotExtent extent;
  problem::PlotWindow window;  // what the pass showed
  // The E14.7 field of every "GAIN =" line of the listing.
  std::vector<std::string> listedGains() const {
    const std::string text = readFile(listingPath);
    std::vector<std::string> out;
    for (std::size_t at = text.find("GAIN = "); at != std::string::npos;
         at = text.find("GAIN = ", at + 1))
      out.push_back(text.substr(at + 7, 14));
    return out;
  }
};

// The plot frame's world-to-pixel rule, from the window and the rectangle.
struct Mapping {
  double xScale, xOffset, yScale, yOffset;
  Mapping(const DisplaySetup& d, float xmin, float xmax, float ymin, float ymax) {
    const float xs = static_cast<float>(d.rightColumn - d.leftColumn) / (xmax - xmin);
    const float ys = static_cast<float>(d.topRow - d.bottomRow) / (ymax - ymin);
    xScale = xs;
    yScale = ys;
    xOffset = std::trunc(static_cast<double>(d.leftColumn) - static_cast<double>(xmin) * xs + 0.5);
    yOffset = std::trunc(static_cast<double>(d.bottomRow) - static_cast<double>(ymin) * ys + 0.5);
  }
  int col(float x) const { return static_cast<int>(std::trunc(x * xScale + xOffset)); }
  int row(float y) const { return static_cast<int>(std::trunc(y * yScale + yOffset)); }
};

// The screen a wait recorded, read with y counted upward from the bottom.
struct Screen {
  const std::vector<std::uint8_t>& px;
  int width, topPixelRow, cellHeight;
  int at(int x, int y) const {
    const int row = topPixelRow - y;
    if (x < 0 || x >= width || row < 0 || row > topPixelRow) return 0;
    return px[static_cast<std::size_t>(row * width + x)];
  }
  // The character cell centred on pixel (c, r) shows ch in colour: glyph
  // pixels in the colour, every other pixel of the cell 0.
  ::testing::AssertionResult cellAt(int c, int r, char ch, int colour) const {
    const int x0 = c - 4;
    const int y0 = r - cellHeight / 2;
    const auto code = static_cast<unsigned char>(ch);
    for (int g = 0; g < cellHeight; ++g)
      for (int i = 0; i < 8; ++i) {
        const std::uint8_t bits = adapter::glyphFor(code, cellHeight)[static_cast<std::size_t>(g)];
        const int want = (bits & (0x80 >> i)) ? colour : 0;
        const int got = at(x0 + i, y0 + cellHeight - 1 - g);
        if (got != want)
          return ::testing::AssertionFailure()
                 << "'" << ch << "' centred at (" << c << ", " << r << "): pixel (" << x0 + i
                 << ", " << y0 + cellHeight - 1 - g << ") is " << got << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
};

class EveryDisplayMode : public ::testing::TestWithParam<DisplaySetup> {};

TEST_P(EveryDisplayMode, DrawsGridAxesAndOpenLoopPolesAtTheirPixels) {
  const DisplaySetup d = GetParam();
  PassRig p;
  p.problem(d);
  p.gains(0.0f, 1.0f, 1.0f, 0);
  ASSERT_EQ(p.pass(), -1);
  ASSERT_EQ(p.waits.waits, 1);
  ASSERT_TRUE(p.waits.graphicsAtWait);
  // Window -9..1 by -5..5 from the scale rules.
  const Mapping m(d, -9.0f, 1.0f, -5.0f, 5.0f);
  const Screen s{p.waits.screen, d.code == 4 ? 320 : 640, d.topPixelRow, d.cellHeight};

  EXPECT_TRUE(s.cellAt(m.col(0.0f), m.row(0.0f), 'X', d.drawnMarker));
  EXPECT_TRUE(s.cellAt(m.col(-4.0f), m.row(0.0f), 'X', d.drawnMarker));
  for (int k = 0; k <= 10; ++k) {
    EXPECT_EQ(s.at(m.col(-9.0f + static_cast<float>(k)), m.row(4.5f)), d.drawnGrid) << k;
    EXPECT_EQ(s.at(m.col(-8.5f), m.row(-5.0f + static_cast<float>(k))), d.drawnGrid) << k;
  }
  EXPECT_EQ(s.at(m.col(-8.5f), m.row(4.5f)), 0);
  // Axis ticks start on the origin's row and column: a major tick at x = -1
  // (4 pixels up), a minor one at -0.5 (2 pixels), the same to the right of
  // the y axis at y = 1 and 0.5. The axes are drawn in colour 7.
  const int axis = 7 & (d.code == 16 ? 15 : d.code == 4 ? 3 : 1);
  const int ox = m.col(0.0f);
  const int oy = m.row(0.0f);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(s.at(m.col(-1.0f), oy + k), axis) << k;
    EXPECT_EQ(s.at(ox + k, m.row(1.0f)), axis) << k;
  }
  EXPECT_EQ(s.at(m.col(-0.5f), oy + 2), axis);
  EXPECT_EQ(s.at(m.col(-0.5f), oy + 3), 0);
  EXPECT_EQ(s.at(ox + 2, m.row(0.5f)), axis);
  EXPECT_EQ(s.at(ox + 3, m.row(0.5f)), 0);

  EXPECT_EQ(p.rig.out.text, "");
  EXPECT_EQ(p.rig.plot.screenMode(), plot::ScreenMode::Text80);
  EXPECT_FALSE(p.rig.display.graphics());
  // The colour fields keep what they held.
  EXPECT_EQ(p.st.gridColour, d.grid);
  EXPECT_EQ(p.st.markerColour, d.marker);
  EXPECT_EQ(p.st.locusColour, d.locus);
}

TEST_P(EveryDisplayMode, MarksTheClosedLoopPolesOfEachGainAsAsterisks) {
  const DisplaySetup d = GetParam();
  PassRig p;
  p.problem(d);
  p.gains(0.0f, 8.0f, 1.0f, 1);  // s^2 + 4s + 8: -2 +- 2j
  ASSERT_EQ(p.pass(), -1);
  const problem::Roots poles = problem::closedLoopPolesOf(p.ghNum, p.ghDen, p.st.lastGain);
  ASSERT_EQ(poles.count, 2);
  const Mapping m(d, -9.0f, 1.0f, -5.0f, 5.0f);
  const Screen s{p.waits.screen, d.code == 4 ? 320 : 640, d.topPixelRow, d.cellHeight};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(poles.re[i], -2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(poles.im[i]), 2.0f, 1e-4f);
    EXPECT_TRUE(s.cellAt(m.col(poles.re[i]), m.row(poles.im[i]), '*', d.drawnLocus));
  }
  EXPECT_EQ(p.listedGains(), (std::vector<std::string>{"  .8000000E+01"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryDisplayMode, ::testing::Values(kEga, kCgaHigh, kCgaMedium),
                         [](const auto& info) {
                           return "DisplayMode" + std::to_string(info.param.mode);
                         });

TEST(PlotPass, SelectsThePaletteOnlyInDisplayModeThree) {
  for (std::int16_t mode : {3, 12}) {
    PassRig p;
    p.problem(kCgaMedium);
    p.st.displayModeAnswer = mode;
    p.gains(0.0f, 1.0f, 1.0f, 0);
    ASSERT_EQ(p.pass(), -1);
    // Graphics mode, text mode, and for mode 3 background and palette.
    EXPECT_EQ(p.modes.changes, mode == 3 ? 4 : 2) << mode;
  }
}

struct GainCase {
  float initial, increment, multiplier;
  std::int16_t points;
  std::vector<std::string> listed;
  float last;
};

TEST(PlotPass, EachPointTakesTheGainRuleBeforeItsPoles) {
  const std::vector<GainCase> cases = {
      {1.0f, 0.0f, 2.0f, 3, {"  .2000000E+01", "  .4000000E+01", "  .8000000E+01"}, 8.0f},
      {0.0f, 0.5f, 1.0f, 3, {"  .5000000E+00", "  .1000000E+01", "  .1500000E+01"}, 1.5f},
      {2.0f, 1.0f, 3.0f, 2, {"  .9000000E+01", "  .3000000E+02"}, 30.0f},
      {5.0f, 1.0f, 1.0f, 0, {}, 5.0f},
      {5.0f, 1.0f, 1.0f, -3, {}, 5.0f},
  };
  for (const GainCase& c : cases) {
    PassRig p;
    p.problem(kEga);
    p.gains(c.initial, c.increment, c.multiplier, c.points);
    ASSERT_EQ(p.pass(), -1);
    EXPECT_EQ(p.listedGains(), c.listed) << c.initial << " " << c.increment;
    EXPECT_EQ(p.st.lastGain, c.last);
  }
}

TEST(PlotPass, ThreeAKeysAfterFivePointsListSixtyFiveGainsOnOnePlot) {
  PassRig p;
  p.problem(kEga);
  p.gains(0.0f, 1.0f, 1.0f, 5);
  p.keys.push(1, 'A');
  p.keys.push(1, 'a');
  p.keys.push(1, 'A');
  p.keys.push(1, 'q');
  ASSERT_EQ(p.pass(), -1);
  const std::vector<std::string> gains = p.listedGains();
  ASSERT_EQ(gains.size(), 65u);
  EXPECT_EQ(gains.back(), "  .6500000E+02");
  EXPECT_EQ(p.keys.waits, 4);
  EXPECT_EQ(p.waits.waits, 4);
  EXPECT_EQ(p.st.sweep.points, 20);
  EXPECT_EQ(p.modes.changes, 2);  // into graphics once, back to text once
  EXPECT_EQ(p.rig.plot.screenMode(), plot::ScreenMode::Text80);
}

TEST(PlotPass, AnyOtherKeyEndsThePassAnExtendedAOrdinaryOthersAlike) {
  const std::vector<std::pair<std::int16_t, std::int16_t>> keys = {{0, 65},  {0, 97},  {1, 13},
                                                                   {1, 'B'}, {1, ' '}, {1, 193}};
  for (auto [kind, code] : keys) {
    PassRig p;
    p.problem(kEga);
    p.gains(0.0f, 1.0f, 1.0f, 5);
    p.keys.push(kind, code);
    ASSERT_EQ(p.pass(), -1);
    EXPECT_EQ(p.listedGains().size(), 5u) << kind << " " << code;
    EXPECT_EQ(p.keys.waits, 1);
    EXPECT_EQ(p.rig.plot.screenMode(), plot::ScreenMode::Text80);
    EXPECT_FALSE(p.rig.display.graphics());
  }
}

// GH = 1/(s(s+4)) on the EGA plot area, three gains 1, 2, 3 from 0; returns
// what the open-loop report hands the pass.
problem::OpenLoop twoPoleSweep(RunState& st) {
  useEgaPlotArea(st);
  const problem::Polynomial num = poly({1.0f});
  const problem::Polynomial den = poly({1.0f, 4.0f, 0.0f});
  st.sweep.increment = 1.0f;
  st.sweep.multiplier = 1.0f;
  st.sweep.points = 3;
  return {num, den, problem::rootsOfOpenLoop(num, den), {-4.0f, 0.5f, 2.0f}, {}};
}

TEST(PlotPass, KeysComeFromTheScriptLinesInTheInProcessDialogue) {
  DialogueRig rig("A\nx\n");
  RunState& st = rig.state();
  const problem::OpenLoop report = twoPoleSweep(st);
  EXPECT_EQ(rig.run([&] { rig.dialogue.drawRootLocus(report); }), -1);
  EXPECT_EQ(st.lastGain, 23.0f);
  EXPECT_EQ(rig.in.linesRead, 2);
}

struct BorderCase {
  float gain;
  std::vector<float> inside;  // real parts of the window points, in root order
};

TEST(PlotPass, PolesOnTheWindowBorderAreDrawnAndPolesBeyondItDropped) {
  // GH = s / (s (s + 4)): closed loop s^2 + (4 + K) s, poles 0 and -(4 + K).
  // Highest real part 0 puts the right edge at 0, the left at 0 - 10 x 0.5.
  const std::vector<BorderCase> cases = {{1.0f, {-5.0f, 0.0f}}, {2.0f, {0.0f}}};
  for (const BorderCase& c : cases) {
    PassRig p;
    p.problem(kEga);
    p.ghNum = poly({1.0f, 0.0f});
    p.extent.highestReal = 0.0f;
    p.gains(0.0f, c.gain, 1.0f, 1);
    ASSERT_EQ(p.pass(), -1);
    ASSERT_EQ(p.window.xMin, -5.0f);
    ASSERT_EQ(p.window.xMax, 0.0f);
    const Mapping m(kEga, -5.0f, 0.0f, -5.0f, 5.0f);
    const Screen s{p.waits.screen, 640, 349, 14};
    for (std::size_t i = 0; i < c.inside.size(); ++i)
      EXPECT_TRUE(s.cellAt(m.col(c.inside[i]), m.row(0.0f), '*', 14)) << c.gain;
  }
}

TEST(PlotPass, ManualScaleAnswersSetTheAxisToTenStepsBelowTheMaximum) {
  PassRig p("10\n0\n5\n");
  p.problem(kEga);
  p.extent.highestImag = 0.0f;  // no imaginary extent: the y axis is asked for
  p.gains(0.0f, 1.0f, 1.0f, 1);
  ASSERT_EQ(p.pass(), -1);
  EXPECT_EQ(p.window.yStep, 2.0f);
  EXPECT_EQ(p.window.yMax, 10.0f);
  EXPECT_EQ(p.window.yMin, -10.0f);
  EXPECT_EQ(p.window.yDecimals, -1);
  EXPECT_EQ(p.window.xMax, 1.0f);
  EXPECT_EQ(p.window.xMin, -9.0f);
  EXPECT_EQ(p.window.xDecimals, 0);
  EXPECT_EQ(p.rig.out.text, kOutOfRange + kQuestions);
}

TEST(PlotPass, AGainThatOverflowsListsAsterisksAndThePassGoesOn) {
  PassRig p;
  p.problem(kEga);
  p.gains(3.0e38f, 0.0f, 10.0f, 3);
  ASSERT_EQ(p.pass(), -1);
  EXPECT_EQ(p.listedGains(), std::vector<std::string>(3, std::string(14, '*')));
  // No pole fell inside the window: nothing shows the locus colour.
  EXPECT_EQ(std::count(p.waits.screen.begin(), p.waits.screen.end(), 14), 0);
  EXPECT_EQ(p.rig.plot.screenMode(), plot::ScreenMode::Text80);
}

TEST(PlotPass, ANumeratorOfHigherOrderStillMarksItsZeros) {
  // GH = (s + 1)(s + 3) / s: two zeros, one pole; all three marked.
  PassRig p;
  p.problem(kEga);
  p.ghNum = poly({1.0f, 4.0f, 3.0f});
  p.ghDen = poly({1.0f, 0.0f});
  p.extent = {-3.0f, 0.5f, 1.5f};
  p.gains(0.0f, 1.0f, 1.0f, 0);
  ASSERT_EQ(p.pass(), -1);
  // x: range 0.5 + 3.6 = 4.1, step 0.5, top 0.5, window -4.5..0.5;
  // y: range 3.9, step 0.5, window -2.5..2.5.
  const Mapping m(kEga, -4.5f, 0.5f, -2.5f, 2.5f);
  const Screen s{p.waits.screen, 640, 349, 14};
  EXPECT_TRUE(s.cellAt(m.col(0.0f), m.row(0.0f), 'X', 13));
  // The zeros are marked as the finder gave them.
  const problem::Roots zeros = p.openLoop().roots.zeros;
  ASSERT_EQ(zeros.count, 2);
  std::vector<float> re = {zeros.re[0], zeros.re[1]};
  std::sort(re.begin(), re.end());
  EXPECT_NEAR(re[0], -3.0f, 1e-4f);
  EXPECT_NEAR(re[1], -1.0f, 1e-4f);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(s.cellAt(m.col(zeros.re[i]), m.row(zeros.im[i]), '0', 13));
}

TEST(PlotPass, MarksTheOpenLoopRootsItIsHandedWithoutSolvingGHAgain) {
  // GH's poles are 0 and -4, but the report handed over says -2 and -6 with
  // a zero at -1: those are what the pass marks.
  PassRig p;
  p.problem(kEga);
  p.gains(0.0f, 1.0f, 1.0f, 0);
  problem::OpenLoop report = p.openLoop();
  report.roots.poles.count = 2;
  report.roots.poles.re = {-2.0f, -6.0f};
  report.roots.poles.im = {0.0f, 0.0f};
  report.roots.zeros.count = 1;
  report.roots.zeros.re = {-1.0f};
  report.roots.zeros.im = {0.0f};
  p.st.outputDestination = 0;
  ASSERT_EQ(p.rig.run([&] { p.dialogue.drawRootLocus(report); }), -1);
  const Mapping m(kEga, -9.0f, 1.0f, -5.0f, 5.0f);
  const Screen s{p.waits.screen, 640, 349, 14};
  EXPECT_TRUE(s.cellAt(m.col(-2.0f), m.row(0.0f), 'X', 13));
  EXPECT_TRUE(s.cellAt(m.col(-6.0f), m.row(0.0f), 'X', 13));
  EXPECT_TRUE(s.cellAt(m.col(-1.0f), m.row(0.0f), '0', 13));
  EXPECT_FALSE(s.cellAt(m.col(-4.0f), m.row(0.0f), 'X', 13));
}

// What a live view hears when a pass has its frame: the plotting layer's own
// frame, the bottom row and, when the pointer is read, the problem's locus;
// once per pass, before the sweep's first point.
struct FramedPasses : dialogue::PlotPassObserver {
  void afterSweepPoint() override { ++points; }
  void plotFramed(const plot::PlotFrame& f, std::int16_t topPixelRow,
                  const trace::Trace& locus) override {
    frames.push_back(f);
    rows.push_back(topPixelRow);
    branches.push_back(locus.branches.size());
    pointsBefore.push_back(points);
  }
  int points = 0;
  std::vector<plot::PlotFrame> frames;
  std::vector<std::int16_t> rows;
  std::vector<std::size_t> branches;
  std::vector<int> pointsBefore;
};

TEST(PlotPass, TellsTheLiveViewItsFrameAndLocusBeforeTheSweep) {
  for (bool pointer : {false, true}) {
    DialogueRig rig("x\n");
    FramedPasses heard;
    dialogue::Services services{rig.io, rig.plot, rig.keyboard, rig.speaker, &heard};
    services.pointer = pointer;
    dialogue::Dialogue d(services);
    const problem::OpenLoop report = twoPoleSweep(DialogueProbe::state(d));
    d.traceOpenLoop(report);
    EXPECT_EQ(rig.run([&] { d.drawRootLocus(report); }), -1);
    ASSERT_EQ(heard.frames.size(), 1u);
    EXPECT_EQ(heard.pointsBefore[0], 0);
    EXPECT_EQ(heard.frames[0].xScale, rig.plot.frame().xScale);
    EXPECT_EQ(heard.frames[0].yOffset, rig.plot.frame().yOffset);
    EXPECT_EQ(heard.rows[0], 349);
    EXPECT_EQ(heard.branches[0], pointer ? 2u : 0u) << "traced only for the pointer";
  }
}

// The whole pass: with --sketch the sweep still starts with the locus pen.
TEST(PlotPass, WithTheSketchTheSweepStillStartsWithTheLocusPen) {
  DialogueRig rig("\n", {}, true);
  dialogue::RunState& st = rig.state();
  useEgaPlotArea(st);
  useEgaColours(st);
  setProblem(st, {1}, {1, 3, 2, 0});
  st.sweep.points = 0;
  const problem::Problem& gh = st.problem;  // H = 1: GH is G
  const problem::OpenLoop report{gh.gNum,
                                 gh.gDen,
                                 problem::rootsOfOpenLoop(gh.gNum, gh.gDen),
                                 {-2.0f, 0.5f, 1.0f},
                                 problem::sketchOf(gh)};
  EXPECT_EQ(rig.run([&] { rig.dialogue.drawRootLocus(report); }), -1);
  const plot::Pen pen = rig.plot.pen();
  EXPECT_EQ(pen.style, plot::kSolidLine);
  EXPECT_EQ(pen.colour, 14);
  EXPECT_EQ(pen.marker, '*');
  EXPECT_EQ(pen.markerColour, 14);
}

// ---------------------------------------------------------------- the figure

struct FigureWatch : dialogue::PlotPassObserver {
  std::vector<int> gainsAtEachWait;
  std::vector<std::string> calls;
  void passDescribed(const figure::PlotFigure& f) override {
    calls.push_back("described");
    gainsAtEachWait.push_back(f.gains);
  }
  void beforeKeyWait() override { calls.push_back("wait"); }
};

TEST(PassFigure, ThePassTellsItsFigureBeforeEachKeyWaitOnlyWhenAsked) {
  for (bool asked : {false, true}) {
    DialogueRig rig("");
    FigureWatch watch;
    FakeKeyboard keys;
    keys.push(1, 'A');
    dialogue::Services services{rig.io, rig.plot, keys, rig.speaker, &watch};
    services.describePasses = asked;
    dialogue::Dialogue d(services);
    dialogue::RunState& st = DialogueProbe::state(d);
    useEgaPlotArea(st);
    useEgaColours(st);
    st.sweep = {0.5f, 0.5f, 1.0f, 5};
    ASSERT_EQ(rig.run([&] { d.drawRootLocus(rightHalfPlaneZeroLoop()); }), -1);
    if (!asked) {
      EXPECT_EQ(watch.calls, (std::vector<std::string>{"wait", "wait"}));
      continue;
    }
    EXPECT_EQ(watch.calls, (std::vector<std::string>{"described", "wait", "described", "wait"}));
    EXPECT_EQ(watch.gainsAtEachWait, (std::vector<int>{5, 25}));
  }
}

}  // namespace
}  // namespace rl::testing

namespace rl::testing {
namespace {

// The parts of the drawing description in the order they first appear.
class PartLog final : public draw::Canvas {
 public:
  void picture(const draw::Picture&) override {}
  void colours(const draw::Colours&) override {}
  void frame(const draw::Frame&) override {}
  void line(const draw::Line& l) override { note(l.part); }
  void markers(const draw::Markers& m) override { note(m.part); }
  void text(const draw::Text& t) override { note(t.part); }
  void clear(const draw::Region&) override {}
  std::vector<draw::Part> parts;

 private:
  void note(draw::Part p) {
    if (std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
  }
};

TEST(PlotPass, NamesWhatItDrawsForTheBackEnds) {
  PassRig p;
  PartLog log;
  p.rig.canvas.add(&log);
  p.problem(kEga);
  p.ghNum = poly({1.0f, 4.0f, 3.0f});
  p.ghDen = poly({1.0f, 0.0f});
  p.extent = {-3.0f, 0.5f, 1.5f};
  p.gains(1.0f, 1.0f, 1.0f, 2);
  ASSERT_EQ(p.pass(), -1);
  using draw::Part;
  EXPECT_EQ(log.parts, (std::vector<Part>{Part::Axis, Part::TickLabel, Part::Tick, Part::Grid,
                                          Part::OpenLoopPole, Part::OpenLoopZero,
                                          Part::ClosedLoopPole}));
}

}  // namespace
}  // namespace rl::testing
