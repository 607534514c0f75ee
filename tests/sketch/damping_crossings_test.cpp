// The crossings of the lines of constant damping ratio and of the imaginary
// axis, against closed-form values: every crossing, whichever way the
// damping goes there, and crossings from coefficients as they are stored.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "sketch/sketch_rules.h"
#include "support/single_precision_data.h"

namespace rl::sketch {
namespace {

using testing::asFloats;
using testing::kFloatError;

struct Expected {
  double zeta;
  double gain;
};

struct DampingCase {
  const char* name;
  std::vector<OpenLoopFactor> num;
  std::vector<OpenLoopFactor> den;
  std::vector<Expected> crossings;  // ascending gain
};

class DampingLines : public ::testing::TestWithParam<DampingCase> {};

// Each crossing lies on its line, on the locus, at its gain.
TEST_P(DampingLines, ListsEveryCrossingInGainOrder) {
  const DampingCase& c = GetParam();
  const SketchRules r = computeSketch(c.num, c.den);
  ASSERT_EQ(r.dampingCrossings.size(), c.crossings.size());
  for (std::size_t i = 0; i < c.crossings.size(); ++i) {
    const DampingCrossing& d = r.dampingCrossings[i];
    EXPECT_EQ(d.zeta, c.crossings[i].zeta) << i;
    EXPECT_NEAR(d.gain, c.crossings[i].gain, 5e-4 * c.crossings[i].gain) << i;
    EXPECT_NEAR(-d.s.real() / std::abs(d.s), d.zeta, 1e-12) << i;
    EXPECT_GT(d.s.imag(), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, DampingLines,
    ::testing::Values(
        // 1/(s(s+1)(s+2)): s = -1/3 + j/sqrt(3) at K = 28/27 for 0.5.
        DampingCase{"ThirdOrder",
                    {OpenLoopFactor::fromRoots(1.0, {}, {})},
                    {OpenLoopFactor::fromRoots(1.0, {0.0, -1.0, -2.0}, {})},
                    {{0.707, 0.6526}, {0.5, 28.0 / 27.0}}},
        // (s+1)/(s^2(s+9)): the pair's damping rises from 0 and falls again,
        // so each ratio is met twice.
        DampingCase{"DampingRisesThenFalls",
                    {OpenLoopFactor::fromRoots(1.0, {-1.0}, {})},
                    {OpenLoopFactor::fromRoots(1.0, {0.0, 0.0, -9.0}, {})},
                    {{0.5, 10.31}, {0.707, 18.41}, {0.707, 39.59}, {0.5, 70.69}}},
        // (s+2)/(s^2+2s+3): the damping rises along the circle |s+2| = sqrt(3)
        // to 0.707 at K = 1.413.
        DampingCase{"DampingRises",
                    {OpenLoopFactor::fromCoefficients({1.0, 2.0}, kFloatError)},
                    {OpenLoopFactor::fromCoefficients({1.0, 2.0, 3.0}, kFloatError)},
                    {{0.707, 1.413}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CircleLocus, MeetsTheLineOfDamping0_707WherePolesAreMinus1_706PlusMinus1_707j) {
  const SketchRules r = computeSketch(std::vector<double>{1.0, 2.0}, std::vector<double>{1.0, 2.0, 3.0});
  ASSERT_EQ(r.dampingCrossings.size(), 1u);
  EXPECT_NEAR(r.dampingCrossings[0].s.real(), -1.706, 1e-3);
  EXPECT_NEAR(r.dampingCrossings[0].s.imag(), 1.707, 1e-3);
}

// Two close poles of a denominator typed as coefficients are one double pole
// to the multiplicity rule, but the crossing is that of the coefficients as
// stored: omega 2.279250, K 27192.088 (one-unit changes of any coefficient
// move K only within 27192.084 to 27192.093).
TEST(CrossingsFromCoefficients, AreThoseOfTheStoredCoefficientsNotOfMergedRoots) {
  const std::vector<double> den =
      asFloats({1, 32.19429, 409.4787, 2595.843, 8436.165, 12616.5, 5722.887});
  const SketchRules r = computeSketch(std::vector<double>{1.0}, den, kFloatError);
  ASSERT_EQ(r.crossings.size(), 1u);
  EXPECT_NEAR(r.crossings[0].omega, 2.279250, 1e-6);
  EXPECT_NEAR(r.crossings[0].gain, 27192.088, 6e-3);
}

TEST(CrossingsFromCoefficients, DampingLinesToo) {
  // The same system typed as its roots and as its coefficients: the damping
  // crossings of the two agree to the data's precision.
  const std::vector<double> den =
      asFloats({1, 32.19429, 409.4787, 2595.843, 8436.165, 12616.5, 5722.887});
  const SketchRules fromCoefficients = computeSketch(std::vector<double>{1.0}, den, kFloatError);
  const OpenLoopFactor roots = OpenLoopFactor::fromRoots(
      1.0, asFloats({-5.70707, -8.57347, -3.5484, -5.11418, -0.758955, -8.49221}), {});
  const OpenLoopFactor one = OpenLoopFactor::fromRoots(1.0, {}, {});
  const SketchRules fromRoots = computeSketch(std::span(&one, 1), std::span(&roots, 1));
  ASSERT_EQ(fromCoefficients.dampingCrossings.size(), fromRoots.dampingCrossings.size());
  for (std::size_t i = 0; i < fromRoots.dampingCrossings.size(); ++i)
    EXPECT_NEAR(fromCoefficients.dampingCrossings[i].gain, fromRoots.dampingCrossings[i].gain,
                1e-5 * fromRoots.dampingCrossings[i].gain);
}

}  // namespace
}  // namespace rl::sketch
