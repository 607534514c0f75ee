// The damping grid: the rays lie at the angle of their damping ratio, the
// circles at the x axis's major steps, both in the left half plane; drawn,
// every pixel lies in the window, the rays and circles show where they
// should, and the pen is left as it was.
#include "view/damping_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "plot/plot_layer.h"
#include "plot/plot_rig.h"
#include "support/ega_frame.h"

namespace rl::view {
namespace {

using testing::PlotRig;

constexpr std::int16_t kColour = 7;

problem::PlotWindow window() {
  problem::PlotWindow w;
  w.xMin = -4.5f, w.xMax = 0.5f, w.xStep = 0.5f, w.xDecimals = 1;
  w.yMin = -2.5f, w.yMax = 2.5f, w.yStep = 0.5f;
  return w;
}

TEST(DampingGrid, RaysAtTheirDampingAndCirclesAtTheMajorSteps) {
  const auto curves = dampingGridCurves(window());
  // Nine ratios, each a ray up and a ray down; circles of 0.5 to 5.0, the
  // last below the farthest corner (-4.5, 2.5) at 5.15.
  ASSERT_EQ(curves.size(), 18u + 10u);
  for (int k = 1; k <= 9; ++k) {
    for (int side = 0; side < 2; ++side) {
      const GridCurve& ray = curves[static_cast<std::size_t>(2 * (k - 1) + side)];
      ASSERT_EQ(ray.points.size(), 2u);
      const std::complex<double> end = ray.points.back().s;
      EXPECT_NEAR(-end.real() / std::abs(end), k / 10.0, 1e-12);
      EXPECT_EQ(end.imag() > 0.0, side == 0);
      EXPECT_EQ(ray.label, side == 0 ? "0." + std::to_string(k) : "");
    }
  }
  for (int k = 1; k <= 10; ++k) {
    const GridCurve& circle = curves[static_cast<std::size_t>(17 + k)];
    for (const trace::Vertex& v : circle.points) {
      EXPECT_NEAR(std::abs(v.s), 0.5 * k, 1e-12);
      EXPECT_LE(v.s.real(), 1e-12);
    }
  }
  EXPECT_EQ(curves[18].label, "0.5");
  EXPECT_EQ(curves[27].label, "5.0");
}

TEST(DampingGrid, DrawnDottedInsideTheWindowOnItsCurves) {
  PlotRig rig;
  rig.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
  const problem::PlotWindow st = window();
  float yMax = st.yMax;
  rig.plot.setUpFrame(testing::egaFrame(st.xMin, st.xMax, st.yMin, yMax));
  rig.plot.setPen(plot::kSolidLine, 14, '*', 14);
  drawDampingGrid(rig.plot, st, kColour);
  EXPECT_EQ(rig.plot.pen().style, plot::kSolidLine);
  EXPECT_EQ(rig.plot.pen().marker, '*');

  auto litNear = [&](double x, double y) {
    const int c = rig.plot.columnOf(static_cast<float>(x));
    const int r = rig.plot.topPixelRow() - rig.plot.yOf(static_cast<float>(y));
    int n = 0;
    for (int dr = -3; dr <= 3; ++dr)
      for (int dc = -3; dc <= 3; ++dc) n += rig.display.readPixel(c + dc, r + dr) == kColour;
    return n;
  };
  // On the ray of 0.5 (60 degrees from the negative axis), on the circle of
  // 2 and off both (dotted: a few pixels near each point, none off them).
  EXPECT_GT(litNear(-0.5, 0.5 * std::sqrt(3.0)), 0);
  EXPECT_GT(litNear(-0.5, -0.5 * std::sqrt(3.0)), 0);
  EXPECT_GT(litNear(-2.0 * std::cos(0.3), 2.0 * std::sin(0.3)), 0);
  EXPECT_EQ(litNear(0.3, 1.2), 0) << "the right half plane has none";
  // Everything within the plot area (columns 40..600, rows 20..340 up).
  for (int row = 0; row < rig.display.height(); ++row)
    for (int c = 0; c < rig.display.width(); ++c)
      if (rig.display.readPixel(c, row) == kColour) {
        EXPECT_GE(c, 40);
        EXPECT_LE(c, 600);
        EXPECT_GE(rig.plot.topPixelRow() - row, 20);
        EXPECT_LE(rig.plot.topPixelRow() - row, 340);
      }
}

}  // namespace
}  // namespace rl::view
