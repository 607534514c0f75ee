// The report's window: the screen's, or fitted to the traced locus so that
// every break point and crossing is inside; ticks and cut lines.
#include "vector/report_window.h"

#include <gtest/gtest.h>

namespace rl::vector {
namespace {

using figure::WorldPoint;

// G = (2 - s)/(s (s + 3)): poles 0 and -3, zero +2, breakaway at -1.16 and
// break-in at +5.16, crossings at +-j2.45; a branch heads for +infinity
// beyond the trace's disc.
figure::PlotFigure rightHalfPlaneZero() {
  figure::PlotFigure f;
  // The screen's window ends at x = 1, short of the zero at 2 and the break-in at 5.162, so a
  // window that holds them must have been fitted.
  f.x = {-5.0f, 1.0f, 0.5f, 1};
  f.y = {-2.5f, 2.5f, 0.5f, 1};
  f.poles = {{0, 0}, {-3, 0}};
  f.zeros = {{2, 0}};
  f.breakPoints = {{-1.162, 0}, {5.162, 0}};
  f.crossings = {{0, 2.449}, {0, -2.449}};
  f.branches = {{{0, 0}, {-1.162, 0}, {2.0, 3.16}, {5.162, 0}, {2.0001, 0}},
                {{-3, 0}, {-1.162, 0}, {2.0, -3.16}, {5.162, 0}, {900.0, 0}}};
  f.traceCentre = {1.0, 0.0};
  // The disc reaches from -29 to 31 on the real axis, which leaves the second branch's end at 900
  // outside it.
  f.traceRadius = 30.0;
  return f;
}

TEST(ReportWindow, FitsTheTracedLocusWithEveryBreakPointAndCrossingInside) {
  const figure::PlotFigure f = rightHalfPlaneZero();
  const ReportWindow w = reportWindow(f);
  for (const auto* points : {&f.breakPoints, &f.crossings, &f.poles, &f.zeros})
    for (const WorldPoint& p : *points) EXPECT_TRUE(inWindow(p, w)) << p.re << " " << p.im;
  EXPECT_FALSE(inWindow({900.0, 0.0}, w)) << "the far end beyond the trace's disc stays out";
  EXPECT_LT(w.x.max, 10.0);
  // The fitted window is symmetric about the real axis, as the locus is, and the two limits match
  // exactly.
  EXPECT_EQ(w.y.min, -w.y.max);
  EXPECT_GT(w.x.max, 5.162 + 0.05 * (w.x.max - w.x.min)) << "a margin beyond the break-in";
}

TEST(ReportWindow, TheFittedWindowTakesInADesignsTargets) {
  figure::PlotFigure f = rightHalfPlaneZero();
  // Both targets lie left of the poles and of the screen's edge at -5, so nothing else in the
  // figure would stretch the window to them.
  f.designTargets = {{-6.0, 4.0}, {-6.0, -4.0}};
  const ReportWindow w = reportWindow(f);
  for (const WorldPoint& p : f.designTargets) EXPECT_TRUE(inWindow(p, w)) << p.re << " " << p.im;
}

TEST(ReportWindow, KeepsTheScreensWindowWithoutBranches) {
  figure::PlotFigure f = rightHalfPlaneZero();
  // Break points and crossings stay in the figure, yet without branches they do not widen the
  // window: the break-in at 5.162 is left outside.
  f.branches.clear();
  const ReportWindow w = reportWindow(f);
  EXPECT_EQ(w.x.min, -5.0);
  EXPECT_EQ(w.x.max, 1.0);
  EXPECT_EQ(w.y.step, 0.5);
  EXPECT_EQ(w.x.decimals, 1);
  EXPECT_FALSE(inWindow({5.162, 0.0}, w));
}

TEST(ReportWindow, TicksAreWholeMultiplesOfTheStepAndLabelsHaveItsDecimals) {
  EXPECT_EQ(ticksOf({-1.0, 1.0, 0.5, 1}), (std::vector<double>{-1.0, -0.5, 0.0, 0.5, 1.0}));
  // Limits that are not multiples of the step get no tick of their own: from 0.3 to 2.9 the first
  // whole multiple is 1 and the last is 2.
  EXPECT_EQ(ticksOf({0.3, 2.9, 1.0, 0}), (std::vector<double>{1.0, 2.0}));
  EXPECT_TRUE(ticksOf({0.0, 1e9, 1.0, 0}).empty()) << "no more than a few hundred ticks";
  // Rounded to one decimal this is zero, and the label must not keep the minus sign as "-0.0".
  EXPECT_EQ(tickLabel(-0.00001, 1), "0.0");
  EXPECT_EQ(tickLabel(-2.5, 1), "-2.5");
  EXPECT_EQ(tickLabel(20.0, 0), "20");
}

TEST(ReportWindow, CutsALineToTheWindowIntoRuns) {
  const ReportWindow w{{0.0, 10.0, 1.0, 0}, {0.0, 10.0, 1.0, 0}};
  // The line enters at (0, 5), passes (5, 5) and leaves at (10, 5), which makes three points. The
  // stretch at x = 15 is outside, and the way back enters at (10, 8) and ends at (5, 8), a second
  // run of two.
  const auto runs = insideWindow({{-5, 5}, {5, 5}, {15, 5}, {15, 8}, {5, 8}}, w);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 3u);
  EXPECT_DOUBLE_EQ(runs[0][0].re, 0.0);
  EXPECT_DOUBLE_EQ(runs[0][2].re, 10.0);
  ASSERT_EQ(runs[1].size(), 2u);
  EXPECT_DOUBLE_EQ(runs[1][0].re, 10.0);
  EXPECT_DOUBLE_EQ(runs[1][1].re, 5.0);
  // Both ends lie left of x = 0, so the segment never meets the window although its heights span
  // it.
  EXPECT_TRUE(insideWindow({{-5, -5}, {-1, 20}}, w).empty());
}

}  // namespace
}  // namespace rl::vector
