// Break points on the real axis of open loops typed as coefficients or as
// roots, against the values worked out from the same single-precision data
// in quadruple precision.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "sketch/sketch_rules.h"
#include "support/single_precision_data.h"

namespace rl::sketch {
namespace {

using testing::asFloats;
using testing::kFloatError;

struct Expected {
  double sigma;
  double gain;
};

struct GivenCase {
  const char* name;
  std::vector<double> num, den;
  // Break points that a rounding of any coefficient moves by under 1e-6.
  std::vector<Expected> fixed;
};

void PrintTo(const GivenCase& c, std::ostream* os) { *os << c.name; }

class BreakPointsOfCoefficients : public ::testing::TestWithParam<GivenCase> {};

TEST_P(BreakPointsOfCoefficients, AreThoseTheStoredCoefficientsFix) {
  const GivenCase& c = GetParam();
  const SketchRules r = computeSketch(c.num, c.den, kFloatError);
  ASSERT_EQ(r.status, SketchStatus::Ok);
  for (const Expected& e : c.fixed) {
    int found = 0;
    for (const BreakPoint& b : r.breakPoints)
      if (std::fabs(b.sigma - e.sigma) <= 1e-6 * std::fabs(e.sigma) &&
          std::fabs(b.gain - e.gain) <= 1e-6 * e.gain)
        ++found;
    EXPECT_EQ(found, 1) << "sigma " << e.sigma << " K " << e.gain;
  }
}

// Problem files of order 20 (four significant digits): the small break
// points beside the clustered real poles near the origin are fixed by the
// coefficients to a part in 10^7, though the poles themselves are far from
// those typed.
INSTANTIATE_TEST_SUITE_P(
    ProblemFiles, BreakPointsOfCoefficients,
    ::testing::Values(
        GivenCase{"BesideAPoleNearTheOrigin",
                  asFloats({6.309, 124.8, 890.3, 2950, 4738, 3401, 834.0}),
                  asFloats({1, 92.80, 3960, 1.030e5, 1.828e6, 2.341e7, 2.237e8, 1.627e9, 9.102e9,
                            3.936e10, 1.316e11, 3.396e11, 6.726e11, 1.015e12, 1.151e12, 9.570e11,
                            5.552e11, 2.046e11, 3.995e10, 2.516e9, -1.095e8}),
                  {{-0.0674350546046, 239861.167906}}},
        GivenCase{"AmidThreeRightHalfPlanePoles",
                  asFloats({2.102, 119.5, 3125, 4.779e4, 4.601e5, 2.807e6, 1.042e7, 2.118e7,
                            1.789e7}),
                  asFloats({1, 83.17, 3146, 7.163e4, 1.094e6, 1.184e7, 9.326e7, 5.414e8, 2.312e9,
                            7.151e9, 1.536e10, 2.060e10, 1.071e10, -1.434e10, -2.962e10,
                            -1.605e10, 5.427e9, 8.275e9, 1.076e9, -9.111e8, -8.925e7}),
                  {{0.129689137322, 8.18819197749}, {0.821911074072, 63.7269091212}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed roots with a double pole at -1.038447 among simple ones at -1.133623,
// -1.106778 and -1.021904: N D' - N' D has a root on either side of the pole
// at -1.106778, which its solver merges into one double root beside that
// pole. Neither half is a break point there; the one on the locus, between
// -1.133623 and -1.106778, is (a rounding of any root moves its gain by
// 1e-5 relative; the reference is that of these roots as typed).
TEST(BreakPointsOfRoots, SplitWhereTheSolverMergedTwoAcrossAPole) {
  const std::vector<double> zeros =
      asFloats({-3.113859, -7.921507, -0.430260, -2.503088, -4.555102, -1.221280, -8.291269});
  const std::vector<double> poles =
      asFloats({-1.038447, -9.980109, 0.382519, -1.133623, -9.334287, 0.450665, -7.086658,
                -1.021904, -0.034942, -2.926952, -9.941965, -9.261084, -1.106778, -8.525587,
                -0.450528, -1.038447});
  const std::vector<std::complex<double>> pairs = {
      {static_cast<float>(-9.357059), static_cast<float>(3.273766)},
      {static_cast<float>(-6.496593), static_cast<float>(0.239911)}};
  const OpenLoopFactor num = OpenLoopFactor::fromRoots(static_cast<float>(10.134183), zeros, {});
  const OpenLoopFactor den = OpenLoopFactor::fromRoots(1.0, poles, pairs);
  const SketchRules r = computeSketch(std::span(&num, 1), std::span(&den, 1));
  ASSERT_EQ(r.status, SketchStatus::Ok);
  int found = 0;
  for (const BreakPoint& b : r.breakPoints) {
    if (b.sigma > -1.133623 && b.sigma < -1.021904) {
      EXPECT_NEAR(b.sigma, -1.12398306342, 1e-9);
      EXPECT_NEAR(b.gain, 0.647352873321, 1e-9);
      EXPECT_EQ(b.kind, BreakKind::Breakaway);
      ++found;
    }
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace rl::sketch
