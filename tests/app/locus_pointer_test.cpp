// The pointer read against a pass's frame: a world point maps to the middle
// of the pixel the plotting layer draws it on, the title text and the pick
// come back in screen pixels, and nothing is read before a frame is set.
#include "app/locus_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/fakes.h"
#include "support/problem_setup.h"

namespace rl::app {
namespace {

// setUpFrame's frame for columns 40..600, rows 20..340, x -5..5, y -4..4.
plot::PlotFrame frame() {
  plot::PlotFrame f;
  f.xScale = 56.0f, f.xOffset = 320.0f, f.yScale = 40.0f, f.yOffset = 180.0f;
  return f;
}

TEST(LocusPointer, MapsWorldPointsToTheMiddleOfTheirPixels) {
  const trace::ScreenMap m = LocusPointer::screenMap(frame(), 349);
  // (0, 0) is drawn on column 320, y 180 (row 169 from the top); (5, 4) on
  // column 600, y 340 (row 9).
  EXPECT_DOUBLE_EQ(m.screenX(0.0), 320.5);
  EXPECT_DOUBLE_EQ(m.screenY(0.0), 169.5);
  EXPECT_DOUBLE_EQ(m.screenX(5.0), 600.5);
  EXPECT_DOUBLE_EQ(m.screenY(4.0), 9.5);
  EXPECT_DOUBLE_EQ(m.worldY(m.screenY(-2.5)), -2.5);
}

TEST(LocusPointer, ReadsNothingBeforeAFrameAndThePickInScreenPixelsAfter) {
  LocusPointer p;
  EXPECT_EQ(p.coordinates(320.5, 169.5), "");
  EXPECT_FALSE(p.pick(320.5, 169.5, 8.0, 3.0));

  const trace::Trace t =
      trace::traceLocus(std::vector<double>{1.0}, std::vector<double>{1.0, 3.0, 2.0, 0.0});
  p.framed(frame(), 349, t);
  EXPECT_EQ(p.coordinates(320.5 + 56.0, 169.5 - 40.0), "\u03c3 + j\u03c9 = 1.000 + 1.000j");
  // The crossing at j sqrt 2, two pixels off.
  const double y = 169.5 - 40.0 * std::sqrt(2.0);
  const auto pick = p.pick(322.5, y, 8.0, 3.0);
  ASSERT_TRUE(pick);
  EXPECT_NEAR(pick->x, 320.5, 1e-6);
  EXPECT_NEAR(pick->y, y, 1e-6);
  EXPECT_EQ(pick->poles.size(), 3u);
  EXPECT_EQ(pick->lines.front(), "K = 6.000");
  EXPECT_EQ(pick->summary.substr(0, 8), "K = 6.00");
  // The same pick as numbers: K = 6 at s = j sqrt 2, damping 0.
  EXPECT_NEAR(pick->gain, 6.0, 1e-3);
  EXPECT_NEAR(pick->pole.real(), 0.0, 1e-3);
  EXPECT_NEAR(pick->pole.imag(), std::sqrt(2.0), 1e-3);
  EXPECT_NEAR(pick->damping, 0.0, 1e-3);
  EXPECT_NEAR(pick->naturalFrequency, std::sqrt(2.0), 1e-3);
  EXPECT_FALSE(p.pick(100.0, 30.0, 8.0, 3.0));
}


TEST(LocusPointer, ReadsTheTrueStepFiguresOfThePickedGainWhenGivenTheResponses) {
  testing::StringOutput err;
  StepExport steps({}, nullptr, nullptr, std::nullopt, err);
  problem::Problem problem;
  problem.gNum = testing::poly({1});
  problem.gDen = testing::poly({1, 3, 2, 0});
  problem.hNum = testing::poly({1});
  problem.hDen = testing::poly({1});
  steps.loopEntered(1, problem);
  LocusPointer p;
  p.readStepsFrom(&steps);
  const trace::Trace t =
      trace::traceLocus(std::vector<double>{1.0}, std::vector<double>{1.0, 3.0, 2.0, 0.0});
  p.framed(frame(), 349, t);
  // The crossing of the imaginary axis: K = 6, a marginal loop.
  const auto crossing = p.pick(322.5, 169.5 - 40.0 * std::sqrt(2.0), 8.0, 3.0);
  ASSERT_TRUE(crossing);
  // The point's three lines, the response, then the poles of the gain.
  ASSERT_EQ(crossing->lines.size(), 7u);
  EXPECT_EQ(crossing->lines[3], "marginal");
  EXPECT_EQ(crossing->lines[4], "poles at this K:");
  EXPECT_NE(crossing->summary.find("\u03c9n = 1.414  marginal  poles "), std::string::npos)
      << crossing->summary;
  EXPECT_EQ(crossing->step, &steps.picture());
  // s = -0.2 on the real axis: K = 0.288, overdamped.
  const auto real = p.pick(320.5 - 0.2 * 56.0, 169.5, 8.0, 3.0);
  ASSERT_TRUE(real);
  ASSERT_GE(real->lines.size(), 6u);
  EXPECT_TRUE(real->lines[3].starts_with("overshoot 0.0 %  rise ")) << real->lines[3];
  EXPECT_TRUE(real->lines[4].starts_with("settling ")) << real->lines[4];
  EXPECT_EQ(real->lines[5], "poles at this K:");
  EXPECT_NE(real->summary.find("overshoot 0.0 %, rise "), std::string::npos) << real->summary;
  EXPECT_EQ(real->summary.find("no dominant pair"), std::string::npos);
  EXPECT_EQ(real->summary.find("estimates"), std::string::npos);
}

}  // namespace
}  // namespace rl::app
