#include <gtest/gtest.h>

#include <limits>

#include "plot/plot_rig.h"
#include "support/drawn_items.h"
#include "support/ega_frame.h"

namespace rl::testing {
namespace {

// Mode 16, x -5..5 on columns 40..600 (56 per unit), y -4..4 on 20..340
// (40 per unit): the axes cross at pixel (320, 180); cells are 8 x 14.
struct Axes : ::testing::Test {
  PlotRig rig{16};
  explicit Axes(float xOrigin = 0.0f) {
    float ymax = 4.0f;
    rig.plot.setUpFrame(egaFrame(-5.0f, 5.0f, -4.0f, ymax, xOrigin));
  }
};

TEST_F(Axes, XTicksGoUpAndLabelsSitBelowForAPositiveTick) {
  rig.plot.drawXAxis(-5.0f, 5.0f, 1.0f, 0, plot::AxisLabels::Ticks, 0);
  EXPECT_TRUE(rig.blockIs(376, 180, 1, 5, 7));
  EXPECT_EQ(rig.at(376, 185), 0);
  EXPECT_EQ(rig.at(376, 179), 0);
  // Lower label edge trunc(180 - 1.5 * 14) = 159; the units digit starts
  // at the tick's column.
  EXPECT_TRUE(rig.cellShows(376, 159, '1', 7));
  EXPECT_TRUE(rig.cellShows(256, 159, '-', 7));
  EXPECT_TRUE(rig.cellShows(264, 159, '1', 7));
  EXPECT_TRUE(rig.blockIs(320, 159, 8, 14, 0));  // crossing point not labelled
}

TEST_F(Axes, XTicksGoDownAndLabelsSitAboveForANegativeTick) {
  rig.plot.drawXAxis(-5.0f, 5.0f, -1.0f, 0, plot::AxisLabels::Ticks, 0);
  EXPECT_TRUE(rig.blockIs(376, 176, 1, 5, 7));
  EXPECT_EQ(rig.at(376, 181), 0);
  EXPECT_EQ(rig.at(376, 175), 0);
  EXPECT_TRUE(rig.cellShows(376, 187, '1', 7));
}

TEST_F(Axes, XAxisLineMinorTicksAndTheCrossingLabel) {
  rig.plot.drawXAxis(-5.0f, 5.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  EXPECT_TRUE(rig.blockIs(40, 180, 561, 1, 7));
  EXPECT_EQ(rig.at(39, 180), 0);
  EXPECT_EQ(rig.at(601, 180), 0);
  EXPECT_TRUE(rig.blockIs(348, 180, 1, 3, 7));  // minor tick at 0.5
  EXPECT_EQ(rig.at(348, 183), 0);
  EXPECT_EQ(rig.at(320, 181), 0);  // no tick at the crossing point
  EXPECT_TRUE(rig.cellShows(320, 159, '0', 7));
}

TEST_F(Axes, XTicksCountFromTheCrossingPointEvenOutsideTheRange) {
  rig.plot.drawXAxis(2.0f, 5.0f, 1.0f, 0, plot::AxisLabels::None, 0);
  for (int c : {376, 432, 488, 544, 600}) EXPECT_TRUE(rig.blockIs(c, 180, 1, 5, 7)) << c;
  EXPECT_EQ(rig.at(264, 181), 0);
  EXPECT_EQ(rig.at(320, 181), 0);
  EXPECT_EQ(rig.at(431, 180), 0);  // the axis line starts at x = 2
  EXPECT_EQ(rig.at(377, 180), 0);
}

TEST_F(Axes, AZeroXTickDrawsOnlyTheLineAndTheCrossingLabel) {
  rig.plot.drawXAxis(-5.0f, 5.0f, 0.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  for (const auto& [x, y] : rig.lit())
    EXPECT_TRUE(y == 180 || (x >= 320 && x < 328 && y >= 159 && y < 173)) << x << "," << y;
  EXPECT_TRUE(rig.cellShows(320, 159, '0', 7));
}

TEST_F(Axes, AZeroYTickDrawsOnlyTheLine) {
  rig.plot.drawYAxis(-4.0f, 4.0f, 0.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  const auto lit = rig.lit();
  EXPECT_EQ(lit.size(), 321u);
  for (const auto& [x, y] : lit) EXPECT_EQ(x, 320);
}

TEST_F(Axes, YLabelsWithTwoDecimalsEndFourPixelsBeforeTheAxis) {
  rig.plot.drawYAxis(-4.0f, 4.0f, 1.0f, 0, plot::AxisLabels::Ticks, 2);
  // Tick at y = 1 on pixel y 220, labels centred: lower edge 213, first
  // column 320 - 76 = 244.
  EXPECT_TRUE(rig.blockIs(320, 220, 5, 1, 7));
  EXPECT_EQ(rig.at(325, 220), 0);
  EXPECT_TRUE(rig.cellShows(284, 213, '1', 7));
  EXPECT_TRUE(rig.cellShows(292, 213, '.', 7));
  EXPECT_TRUE(rig.cellShows(300, 213, '0', 7));
  EXPECT_TRUE(rig.cellShows(308, 213, '0', 7));
  EXPECT_TRUE(rig.blockIs(316, 213, 4, 14, 0));
}

TEST_F(Axes, YTicksGoLeftAndLabelsSitRightForANegativeTick) {
  rig.plot.drawYAxis(-4.0f, 4.0f, -1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  EXPECT_TRUE(rig.blockIs(316, 220, 5, 1, 7));
  EXPECT_EQ(rig.at(321, 220), 0);
  EXPECT_TRUE(rig.blockIs(318, 200, 3, 1, 7));  // minor tick at 0.5
  EXPECT_EQ(rig.at(317, 200), 0);
  EXPECT_TRUE(rig.cellShows(364, 213, '1', 7));  // first column 320 + 4
}

TEST_F(Axes, YCrossingLabelIsCentredOnTheCrossingPoint) {
  rig.plot.drawYAxis(-4.0f, 4.0f, 1.0f, 0, plot::AxisLabels::TicksAndOrigin, 0);
  // First column 320 - (7 * 8 + 4) = 260, units digit in column 5.
  EXPECT_TRUE(rig.cellShows(300, 173, '0', 7));
}

TEST_F(Axes, ALabelIsNudgedAwayFromZeroBeforeItsDigitsAreTruncated) {
  rig.plot.drawXAxis(0.0f, 1.0f, 0.7f, 0, plot::AxisLabels::Ticks, 1);
  // 0.7 falls on column trunc(359.2) = 359; with one decimal the point's
  // cell starts there.
  EXPECT_TRUE(rig.cellShows(351, 159, '0', 7));
  EXPECT_TRUE(rig.cellShows(359, 159, '.', 7));
  EXPECT_TRUE(rig.cellShows(367, 159, '7', 7));
}

// The y axis of G(s) = 1/s with the y scale typed as 5, -5 and 10
// divisions: the label decimals stay -1 and every label shows its tick.
TEST(AxesLabels, LabelsWithoutDecimalsShowTheirTicksWhateverTheDecimals) {
  for (std::int16_t ndec : {0, -1}) {
    PlotRig rig{16};
    float ymax = 5.0f;
    rig.plot.setUpFrame(egaFrame(-0.5f, 0.5f, -5.0f, ymax));
    rig.plot.drawYAxis(-5.0f, 5.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, ndec);
    // 32 pixels per unit from row 180; labels centred on their ticks,
    // starting (ndec + 7) * 8 + 4 pixels left of the axis at column 320.
    const int xl = 320 - ((ndec + 7) * 8 + 4);
    std::vector<std::string> shown;
    for (int tick = 5; tick >= -5; --tick) shown.push_back(rig.textAt(xl, 180 + 32 * tick - 7, 6));
    const std::vector<std::string> want = {"     5", "     4", "     3", "     2",
                                           "     1", "     0", "    -1", "    -2",
                                           "    -3", "    -4", "    -5"};
    EXPECT_EQ(shown, want) << ndec;
  }
  PlotRig rig{16};
  float ymax = 5.0f;
  rig.plot.setUpFrame(egaFrame(-5.0f, 5.0f, -5.0f, ymax));
  rig.plot.drawXAxis(-5.0f, 5.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, -1);
  // 56 pixels per unit from column 320; the units digit starts at the tick.
  EXPECT_EQ(rig.textAt(376 - 40, 159, 6), "     1");
  EXPECT_EQ(rig.textAt(432 - 40, 159, 6), "     2");
  EXPECT_EQ(rig.textAt(208 - 40, 159, 6), "    -2");
}

// x 99990..100000 with the crossing point at 0, as in G(s) = 1/(s^2 +
// 20000 s) with the x scale typed as 100000, 99990 and 10 divisions: the
// ticks lie 99990 steps from the crossing point, yet each one inside the
// window is drawn and labelled. The same for the y axis.
TEST(AxesFarFromTheCrossingPoint, EveryTickInsideTheWindowIsDrawnAndLabelled) {
  {
    PlotRig rig{16};
    float ymax = 4.0f;
    rig.plot.setUpFrame(egaFrame(99990.0f, 100000.0f, -4.0f, ymax));
    rig.plot.drawXAxis(99990.0f, 100000.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
    // 56 pixels per unit from column 41 (the offset -5599399.5 is kept
    // truncated); the axis at row 180.
    for (int k = 1; k < 10; ++k) {
      const int c = 41 + 56 * k;
      EXPECT_TRUE(rig.blockIs(c, 180, 1, 5, 7)) << k;
      EXPECT_TRUE(rig.blockIs(c - 28, 180, 1, 3, 7)) << k;  // the minor tick before it
      EXPECT_EQ(rig.textAt(c - 40, 159, 6), " 9999" + std::to_string(k)) << k;
    }
  }
  PlotRig rig{16};
  float ymax = 100000.0f;
  rig.plot.setUpFrame(egaFrame(-5.0f, 5.0f, 99992.0f, ymax));
  rig.plot.drawYAxis(99992.0f, 100000.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  // 40 pixels per unit from row 21 (the offset -3999659.5 kept truncated);
  // the axis at column 320, labels 60 pixels left of it.
  for (int k = 3; k < 10; ++k) {
    const int r = 21 + 40 * (k - 2);
    EXPECT_TRUE(rig.blockIs(320, r, 5, 1, 7)) << k;
    EXPECT_TRUE(rig.blockIs(320, r - 20, 3, 1, 7)) << k;
    EXPECT_EQ(rig.textAt(260, r - 7, 6), " 9999" + std::to_string(k)) << k;
  }
}

struct AxesOffZero : Axes {
  AxesOffZero() : Axes(-0.001f) {}
};

TEST_F(AxesOffZero, ALabelCloseToZeroShowsZeroWithoutASign) {
  rig.plot.drawXAxis(-5.0f, 5.0f, 0.0f, 0, plot::AxisLabels::TicksAndOrigin, 2);
  // The crossing point falls on column 319; the label starts at 319 - 48.
  EXPECT_TRUE(rig.blockIs(303, 159, 8, 14, 0));
  EXPECT_TRUE(rig.cellShows(311, 159, '0', 7));
  EXPECT_TRUE(rig.cellShows(319, 159, '.', 7));
  EXPECT_TRUE(rig.cellShows(327, 159, '0', 7));
  EXPECT_TRUE(rig.cellShows(335, 159, '0', 7));
}

TEST_F(Axes, TickLoopsEndOnTinyStepsAndOnStepsThatNoLongerAdvance) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rig.plot.drawXAxis(-1e9f, 1e9f, 1e-6f, 1, plot::AxisLabels::None, 0);
  rig.plot.drawYAxis(-inf, inf, 1e-3f, 3, plot::AxisLabels::None, 0);
  rig.plot.drawXAxis(nan, nan, nan, 1, plot::AxisLabels::TicksAndOrigin, 0);
  rig.plot.drawYAxis(0.0f, 1.0f, inf, 1, plot::AxisLabels::TicksAndOrigin, 3);
  float ymax = 4.0f;
  rig.plot.setUpFrame(egaFrame(-5.0f, 5.0f, -4.0f, ymax, 1e8f));
  rig.plot.drawXAxis(-1e9f, 1e9f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  SUCCEED();  // every loop above ended
}

}  // namespace
}  // namespace rl::testing

namespace rl::testing {
namespace {

// What the axes hand to the back-ends: the axis line, each tick with the
// world point it stands for, each label as one number text anchored there.
TEST_F(Axes, AnAxisIsDescribedAsItsLineTicksAndAnchoredNumbers) {
  rig.plot.drawXAxis(-1.0f, 2.0f, 1.0f, 0, plot::AxisLabels::TicksAndOrigin, 0);
  std::vector<std::string> drawn = describeAll(rig.recording.items());
  drawn.erase(drawn.begin(), drawn.begin() + 2);  // the picture and the frame
  EXPECT_EQ(drawn, (std::vector<std::string>{
                       "line Axis (264,180) world (-1,0)-(432,180) world (2,0) colour 7",
                       "text Number TickLabel \"0\" at (320,159) world (0,0) colour 7",
                       "line Tick (376,180) world (1,0)-(376,184) world (1,0) colour 7",
                       "text Number TickLabel \"1\" at (376,159) world (1,0) colour 7",
                       "line Tick (432,180) world (2,0)-(432,184) world (2,0) colour 7",
                       "text Number TickLabel \"2\" at (432,159) world (2,0) colour 7",
                       "line Tick (264,180) world (-1,0)-(264,184) world (-1,0) colour 7",
                       "text Number TickLabel \"-1\" at (256,159) world (-1,0) colour 7",
                   }));
}

TEST_F(Axes, YTicksAndLabelsStandForPointsOnTheYAxis) {
  rig.plot.drawYAxis(0.0f, 1.0f, 1.0f, 1, plot::AxisLabels::Ticks, 1);
  const auto lines = rig.recorded<draw::Line>();
  ASSERT_EQ(lines.size(), 4u);  // the axis, a major tick at 1, minor ones at 0.5 and 1
  EXPECT_EQ(lines[0].part, draw::Part::Axis);
  EXPECT_EQ(lines[1].to.world, (draw::World{0.0f, 1.0f}));
  EXPECT_EQ(lines[2].from.world, (draw::World{0.0f, 0.5f}));
  EXPECT_EQ(lines[2].part, draw::Part::Tick);
  EXPECT_EQ(lines[3].from.world, (draw::World{0.0f, 1.0f}));
  const auto labels = rig.recorded<draw::KeptText>();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].characters, "1.0");
  EXPECT_EQ(labels[0].at.world, (draw::World{0.0f, 1.0f}));
}

}  // namespace
}  // namespace rl::testing
