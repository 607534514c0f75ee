// The figure of a plot pass: what the pass shows as world values.
#include "view/pass_figure.h"

#include <gtest/gtest.h>

#include "support/open_loop_setup.h"

namespace rl::view {
namespace {

using testing::rightHalfPlaneZeroLoop;

// The window ends at x = 1, left of both the zero at 2 and the break point near 5.162, so the test
// also shows that neither is clipped away.
const problem::PlotWindow kWindow{-5.0f, 1.0f, 0.5f, -2.5f, 2.5f, 0.5f, 1, 1};

TEST(PassFigure, HoldsTheWindowTheOpenLoopAndWithBranchesItsBreakPoints) {
  const problem::OpenLoop gh = rightHalfPlaneZeroLoop();
  trace::Trace none;
  figure::PlotFigure f = passFigure(kWindow, gh, none, {});
  EXPECT_EQ(f.x.min, -5.0f);
  EXPECT_EQ(f.y.step, 0.5f);
  EXPECT_EQ(f.poles.size(), 2u);
  ASSERT_EQ(f.zeros.size(), 1u);
  EXPECT_NEAR(f.zeros[0].re, 2.0, 1e-6);
  EXPECT_EQ(f.openLoop, "G(s)H(s) = (-s + 2) / (s^2 + 3 s)");
  EXPECT_TRUE(f.breakPoints.empty());
  EXPECT_FALSE(f.sketchMarks);

  const trace::Trace traced = problem::traceOf(gh.num, gh.den);
  // For (2 - s) / (s^2 + 3 s) the break points solve s^2 - 4 s - 6 = 0, giving 2 +- sqrt(10), or
  // -1.162 and 5.162.
  f = passFigure(kWindow, gh, traced, {.branches = true});
  EXPECT_EQ(f.branches.size(), traced.branches.size());
  ASSERT_EQ(f.breakPoints.size(), 2u) << "the points the fitted window must show";
  EXPECT_NEAR(f.breakPoints[1].re, 5.162, 1e-3);
  EXPECT_EQ(f.crossings.size(), 2u);
  EXPECT_TRUE(f.asymptotes.empty()) << "drawn only with the sketching rules";

  // One root is found and the other holds the not-found value, so two gains leave 2 closed-loop
  // points rather than 4. The first call fixes firstGain, and each later one moves lastGain.
  problem::Roots poles;
  poles.count = 2;
  poles.re = {-1.0f, numerics::kRootNotFound};
  poles.im = {1.0f, numerics::kRootNotFound};
  addSweptGain(f, 0.5f, poles);
  addSweptGain(f, 1.5f, poles);
  EXPECT_EQ(f.gains, 2);
  EXPECT_EQ(f.firstGain, 0.5f);
  EXPECT_EQ(f.lastGain, 1.5f);
  EXPECT_EQ(f.closedLoop.size(), 2u) << "a root not found is left out";
}

}  // namespace
}  // namespace rl::view
