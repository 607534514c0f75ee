// The design on the plot: the scales take in the target poles, which are
// marked in the design's colour, and with branches the compensated locus is
// drawn in that colour where it runs (for 4/(s(s+2)) with the zero under the
// target, 16/(s(s+4)): the real axis from -4 to 0 and the line Re s = -2).
#include "view/design_plot.h"

#include <gtest/gtest.h>

#include "plot/plot_layer.h"
#include "plot/plot_rig.h"
#include "support/ega_frame.h"

namespace rl::view {
namespace {

using testing::PlotRig;

constexpr std::int16_t kColour = 10;

design::DesignReport textbookDesign() {
  const design::Loop loop{{{4.0}, {1.0, 2.0, 0.0}}, {{1.0}, {1.0}}};
  return design::designFor(loop, {0.5, 4.0}, std::nullopt);
}

problem::PlotWindow window() {
  problem::PlotWindow w;
  w.xMin = -4.5f, w.xMax = 0.5f, w.xStep = 0.5f, w.xDecimals = 1;
  w.yMin = -5.0f, w.yMax = 5.0f, w.yStep = 1.0f;
  return w;
}

TEST(DesignPlot, TheExtentTakesInTheTargetPoles) {
  const problem::PlotExtent e = withTargets({-2.0f, 0.5f, 1.0f}, textbookDesign());
  EXPECT_FLOAT_EQ(e.lowestReal, -2.0f);
  EXPECT_FLOAT_EQ(e.highestReal, 0.5f);
  EXPECT_FLOAT_EQ(e.highestImag, static_cast<float>(2.0 * std::sqrt(3.0)));
}

struct Drawn {
  PlotRig rig;
  explicit Drawn(bool branches) {
    rig.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
    const problem::PlotWindow w = window();
    rig.plot.setUpFrame(testing::egaFrame(w.xMin, w.xMax, w.yMin, w.yMax));
    const std::optional<trace::Trace> traced = designedLocus(textbookDesign());
    drawDesign(rig.plot, w, textbookDesign(), branches ? &traced.value() : nullptr, kColour);
  }
  // Pixels of the design's colour within three of the point.
  int litNear(double x, double y) {
    const int c = rig.plot.columnOf(static_cast<float>(x));
    const int r = rig.plot.topPixelRow() - rig.plot.yOf(static_cast<float>(y));
    int n = 0;
    for (int dr = -3; dr <= 3; ++dr)
      for (int dc = -3; dc <= 3; ++dc) n += rig.display.readPixel(c + dc, r + dr) == kColour;
    return n;
  }
};

TEST(DesignPlot, MarksBothTargetsAndDrawsTheCompensatedLocusWithBranches) {
  Drawn d(true);
  EXPECT_GT(d.litNear(-2.0, 2.0 * std::sqrt(3.0)), 0);
  EXPECT_GT(d.litNear(-2.0, -2.0 * std::sqrt(3.0)), 0);
  EXPECT_GT(d.litNear(-2.0, 1.0), 0) << "the compensated locus rises along Re s = -2";
  EXPECT_GT(d.litNear(-3.0, 0.0), 0) << "and lies on the real axis between -4 and 0";
  EXPECT_EQ(d.litNear(-1.0, 2.0), 0) << "the uncompensated locus is not drawn here";
}

TEST(DesignPlot, WithoutBranchesOnlyTheTargetsAreMarked) {
  Drawn d(false);
  EXPECT_GT(d.litNear(-2.0, 2.0 * std::sqrt(3.0)), 0);
  EXPECT_EQ(d.litNear(-2.0, 1.0), 0);
  EXPECT_EQ(d.litNear(-3.0, 0.0), 0);
}

// The vector pictures draw the design from the pass's figure: the same two
// targets, and with branches the same compensated locus.
TEST(DesignPlot, TheFigureHoldsBothTargetsAndWithBranchesTheCompensatedLocus) {
  const double h = 2.0 * std::sqrt(3.0);
  figure::PlotFigure f;
  addDesign(f, textbookDesign(), nullptr);
  ASSERT_EQ(f.designTargets.size(), 2u);
  EXPECT_NEAR(f.designTargets[0].re, -2.0, 1e-9);
  EXPECT_NEAR(f.designTargets[0].im, h, 1e-9);
  EXPECT_NEAR(f.designTargets[1].im, -h, 1e-9);
  EXPECT_TRUE(f.designBranches.empty());

  figure::PlotFigure withBranches;
  const std::optional<trace::Trace> traced = designedLocus(textbookDesign());
  ASSERT_TRUE(traced);
  addDesign(withBranches, textbookDesign(), &*traced);
  ASSERT_FALSE(withBranches.designBranches.empty());
  bool alongTheLine = false;  // a vertex on Re s = -2 above the target
  for (const auto& branch : withBranches.designBranches)
    for (const figure::WorldPoint& p : branch) {
      const bool onTheAxis = std::fabs(p.im) < 1e-6 && p.re >= -4.0 - 1e-6 && p.re <= 1e-6;
      const bool onTheLine = std::fabs(p.re + 2.0) < 1e-6;
      EXPECT_TRUE(onTheAxis || onTheLine) << "off the locus of 16/(s(s+4)): " << p.re << " "
                                          << p.im;
      alongTheLine = alongTheLine || (onTheLine && p.im > h);
    }
  EXPECT_TRUE(alongTheLine);
}

}  // namespace
}  // namespace rl::view
