/*
 * Checks that G and H multiply into one open loop with its roots, that the plot extent follows
 * from the roots, and that orders out of range are refused rather than sketched or traced. Inputs
 * are built by hand, mostly through poly. Small whole coefficients keep the products exact, so
 * they are compared without a tolerance.
 */
#include "problem/open_loop.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace rl::problem {
namespace {

// Coefficients run from the highest power down to the constant, so {1, 3} is s + 3 with order 1.
Polynomial poly(std::initializer_list<float> c) {
  Polynomial p;
  p.order = static_cast<std::int16_t>(c.size() - 1);
  std::copy(c.begin(), c.end(), p.c.begin());
  return p;
}

TEST(OpenLoopOf, MultipliesGByHAndFindsTheRoots) {
  Problem p;
  p.gNum = poly({1, 1});  // s + 1
  p.gDen = poly({1, 0});  // s
  p.hNum = poly({2});
  p.hDen = poly({1, 3});  // s + 3
  const OpenLoop gh = openLoopOf(p);
  ASSERT_EQ(gh.num.order, 1);
  EXPECT_EQ(gh.num.c[0], 2.0f);
  EXPECT_EQ(gh.num.c[1], 2.0f);
  ASSERT_EQ(gh.den.order, 2);
  EXPECT_EQ(gh.den.c[0], 1.0f);
  EXPECT_EQ(gh.den.c[1], 3.0f);
  EXPECT_EQ(gh.den.c[2], 0.0f);
  EXPECT_EQ(gh.roots.zeros.count, 1);
  EXPECT_EQ(gh.roots.poles.count, 2);
}

TEST(ExtentOf, TakesEveryRootThenWidens) {
  OpenLoopRoots r;
  r.poles.count = 2;  // 0 and -4
  // The pole at 0 and both imaginary parts rely on the slots starting at zero.
  r.poles.re[1] = -4.0f;
  for (bool listed : {false, true}) {
    const PlotExtent e = extentOf(r, listed);
    EXPECT_EQ(e.lowestReal, -4.0f);
    EXPECT_EQ(e.highestReal, 0.5f);  // into the right half plane
    EXPECT_EQ(e.highestImag, 2.0f);  // half the lowest real part
  }
}

TEST(ExtentOf, WithoutRootsKeepsTheStartValuesWidened) {
  const PlotExtent e = extentOf({}, false);
  EXPECT_EQ(e.lowestReal, 1.0e10f);
  EXPECT_EQ(e.highestReal, 0.5f);
  // Half of the 1.0e10 start value, just as -4 gives 2 above.
  EXPECT_EQ(e.highestImag, 5.0e9f);
}

TEST(SketchOf, AnOrderTheSlotsCannotHoldIsNotAnalysed) {
  Problem p;
  p.gNum = poly({1});
  p.gDen = poly({1, 1});
  p.hNum = poly({1});
  p.hDen = poly({1});
  EXPECT_EQ(sketchOf(p).status, sketch::SketchStatus::Ok);
  p.hDen.order = 101;
  EXPECT_EQ(sketchOf(p).status, sketch::SketchStatus::OrderTooHigh);
  EXPECT_TRUE(traceOf(p.gNum, p.hDen).branches.empty());
}

TEST(SketchOf, AnOrderOfGhTheSlotsCannotHoldIsNotAnalysed) {
  Polynomial num;
  // An order below zero gets the same status as one above 100.
  num.order = -1;
  const Polynomial den = poly({1, 1});
  EXPECT_EQ(sketchOf(num, den).status, sketch::SketchStatus::OrderTooHigh);
  num.order = 101;
  EXPECT_EQ(sketchOf(num, den).status, sketch::SketchStatus::OrderTooHigh);
}

}  // namespace
}  // namespace rl::problem
