// The pointer read against a pass's frame: a world point maps to the middle
// of the pixel the plotting layer draws it on, the title text and the pick
// come back in screen pixels, and nothing is read before a frame is set.
#include "app/locus_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

}  // namespace
}  // namespace rl::app
