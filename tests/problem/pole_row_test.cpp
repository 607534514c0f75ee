/*
 * Checks the row made from one root: its rectangular and polar forms, damping, natural frequency
 * and whether the finder found it. poleRowOf takes either the two parts or a Roots with an index,
 * and polarFormOf must give exactly the row's magnitude and angle.
 */
#include "problem/pole_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "numerics/polynomial.h"

namespace rl::problem {
namespace {

TEST(PoleRow, HoldsBothFormsTheDampingAndTheNaturalFrequency) {
  // Damping is -re / magnitude, so -1 + 1i gives 1 / sqrt(2) and a pole at +1 gives -1; the
  // natural frequency equals the magnitude.
  const struct {
    float re, im, magnitude, angle, damping, frequency;
  } cases[] = {
      {-1.0f, 1.0f, std::sqrt(2.0f), 135.0f, 1.0f / std::sqrt(2.0f), std::sqrt(2.0f)},
      {-2.0f, 0.0f, 2.0f, 180.0f, 1.0f, 2.0f},
      {0.0f, 3.0f, 3.0f, 90.0f, 0.0f, 3.0f},
      {1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    const PoleRow row = poleRowOf(c.re, c.im);
    EXPECT_EQ(row.re, c.re);
    EXPECT_EQ(row.im, c.im);
    EXPECT_FLOAT_EQ(row.magnitude, c.magnitude) << c.re << " " << c.im;
    EXPECT_NEAR(row.angleDeg, c.angle, 1e-4f) << c.re << " " << c.im;
    EXPECT_NEAR(row.damping, c.damping, 1e-6f) << c.re << " " << c.im;
    EXPECT_FLOAT_EQ(row.naturalFrequency, c.frequency) << c.re << " " << c.im;
  }
}

TEST(PoleRow, ThePolarFormIsTheRowsOwn) {
  for (auto [re, im] : {std::pair{-1.0f, 1.0f}, {3.0f, -4.0f}, {0.0f, 0.0f}, {1.0e38f, 1.0e38f}}) {
    const PoleRow row = poleRowOf(re, im);
    const PolarForm polar = polarFormOf(re, im);
    EXPECT_EQ(polar.magnitude, row.magnitude) << re << " " << im;
    // EXPECT_EQ fails on NaN, so the 0, 0 case also needs a number as its angle.
    EXPECT_EQ(polar.angleDeg, row.angleDeg) << re << " " << im;
  }
}

TEST(PoleRow, ARootTheFinderDidNotFindHasAFiniteModulus) {
  const PoleRow row = poleRowOf(1.0e38f, 1.0e38f);
  EXPECT_TRUE(std::isfinite(row.magnitude));
  // The modulus fits a float but 1.0e38 squared does not, so a plain sum of squares in float would
  // give infinity.
  EXPECT_FLOAT_EQ(row.magnitude, 1.4142135e38f);
}

TEST(PoleRow, SaysWhetherTheFinderFoundTheRoot) {
  EXPECT_TRUE(poleRowOf(-1.0f, 0.0f).found);
  EXPECT_TRUE(poleRowOf(1.0e38f, 0.0f).found);
  EXPECT_FALSE(poleRowOf(numerics::kRootNotFound, numerics::kRootNotFound).found);
}

TEST(PoleRow, RowOfRootsTakesTheRootAtItsIndex) {
  Roots r;
  r.count = 2;
  r.re[1] = -3.0f;
  r.im[1] = 4.0f;
  const PoleRow row = poleRowOf(r, 1);
  EXPECT_EQ(row.re, -3.0f);
  EXPECT_EQ(row.im, 4.0f);
  EXPECT_FLOAT_EQ(row.magnitude, 5.0f);
}

}  // namespace
}  // namespace rl::problem
