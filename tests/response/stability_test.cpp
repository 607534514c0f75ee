/*
 * Checks how a set of poles is sorted into stable, marginal or unstable, and which rates and
 * frequency are reported with it. Each case hands summarisePoles a list of poles and compares four
 * results exactly; a separate test takes poles from a denominator's coefficients.
 */
#include "response/stability.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace rl::response {
namespace {

using Poles = std::vector<std::complex<double>>;

struct StabilityCase {
  std::string name;
  Poles poles;
  Stability stability;
  // Rates are positive distances from the imaginary axis, 0 where no pole gives one; a pole at the
  // origin also leaves the frequency 0.
  double slowestDecay, fastestGrowth, slowestAxisFrequency;
};

class StabilityTest : public ::testing::TestWithParam<StabilityCase> {};

TEST_P(StabilityTest, SortsThePolesByWhereTheyLie) {
  const StabilityCase& c = GetParam();
  const PoleSummary s = summarisePoles(c.poles);
  EXPECT_EQ(s.stability, c.stability);
  EXPECT_EQ(s.slowestDecay, c.slowestDecay);
  EXPECT_EQ(s.fastestGrowth, c.fastestGrowth);
  EXPECT_EQ(s.slowestAxisFrequency, c.slowestAxisFrequency);
}

// A real part of 1e-17 beside a frequency of 3 counts as on the axis, one of -1e-6 as decay. Axis
// poles that repeat, even 1e-10 apart, are unstable with a growth of 0.
INSTANTIATE_TEST_SUITE_P(
    Poles, StabilityTest,
    ::testing::Values(
        StabilityCase{"left", {{-1, 2}, {-1, -2}, {-0.5, 0}}, Stability::kStable, 0.5, 0, 0},
        StabilityCase{"none", {}, Stability::kStable, 0, 0, 0},
        StabilityCase{"origin", {{0, 0}, {-2, 0}}, Stability::kMarginal, 2, 0, 0},
        StabilityCase{"axis_pair", {{1e-17, 3}, {1e-17, -3}, {-1, 0}}, Stability::kMarginal, 1,
                      0, 3},
        StabilityCase{"barely_damped", {{-1e-6, 3}, {-1e-6, -3}}, Stability::kStable, 1e-6, 0,
                      0},
        StabilityCase{"right", {{0.25, 1}, {0.25, -1}, {-3, 0}}, Stability::kUnstable, 3, 0.25,
                      0},
        StabilityCase{"double_origin", {{0, 0}, {0, 0}}, Stability::kUnstable, 0, 0, 0},
        StabilityCase{"repeated_pair", {{0, 1}, {0, -1}, {0, 1.0000000001}, {0, -1.0000000001}},
                      Stability::kUnstable, 0, 0, 1}),
    [](const auto& info) { return info.param.name; });

TEST(StabilityTest, PolesOfADenominatorAreItsRoots) {
  // The polynomial is (s+1)(s+2); the indices below rely on the pole at -2 coming first.
  const Poles poles = polesOf({1.0, 3.0, 2.0});
  ASSERT_EQ(poles.size(), 2u);
  EXPECT_NEAR(poles[0].real(), -2.0, 1e-15);
  EXPECT_NEAR(poles[1].real(), -1.0, 1e-15);
}

}  // namespace
}  // namespace rl::response
