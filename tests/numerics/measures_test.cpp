/*
 * Checks angleInDegrees and tidyRoots, mostly through tables of parameterized cases. The angle
 * tables give a real and an imaginary part and the expected degrees. tidyRoots edits its two
 * arrays in place from slot 0 upwards and may stop early, so its cases list both arrays before and
 * after the call.
 */
#include "numerics/measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/polynomial.h"

namespace rl::numerics {
namespace {

struct AngleCase {
  float re;
  float im;
  float degrees;
};

class AngleInDegreesTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleInDegreesTest, LiesBetweenMinus90And270) {
  const AngleCase& t = GetParam();
  EXPECT_FLOAT_EQ(angleInDegrees(t.re, t.im), t.degrees) << t.re << " " << t.im;
}

// The jump in the angle lies along the negative imaginary axis: {-1, -1} gives 225 and {1, -1}
// gives -45, while {0, -2}, on the axis itself, takes the upper end, 270.
INSTANTIATE_TEST_SUITE_P(Quadrants, AngleInDegreesTest,
                         ::testing::Values(AngleCase{0, 0, 0}, AngleCase{0, 2, 90},
                                           AngleCase{0, -2, 270}, AngleCase{1, 0, 0},
                                           AngleCase{-1, 0, 180}, AngleCase{1, 1, 45},
                                           AngleCase{-1, 1, 135}, AngleCase{-1, -1, 225},
                                           AngleCase{1, -1, -45}, AngleCase{-3, 0.0f, 180},
                                           AngleCase{1, 1.7320508f, 60},
                                           AngleCase{-1, -1.7320508f, 240}));

// A real part of 0.5e-10 counts as zero, so {0.5e-10, -1} gives 270; 2.0e-10 does not, and gives
// -90. With both parts that small the angle is 0.
INSTANTIATE_TEST_SUITE_P(
    AxisThreshold, AngleInDegreesTest,
    ::testing::Values(AngleCase{0.5e-10f, -1, 270}, AngleCase{-0.5e-10f, -1, 270},
                      AngleCase{0.5e-10f, 1, 90}, AngleCase{0.5e-10f, 0.5e-10f, 0},
                      AngleCase{0, 0.5e-10f, 0}, AngleCase{0, -0.5e-10f, 0},
                      AngleCase{2.0e-10f, -1, -90}, AngleCase{-2.0e-10f, -1, 270},
                      AngleCase{-2.0e-10f, 1, 90}));

TEST(AngleInDegreesTest, NaNGivesAValueWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(angleInDegrees(nan, 1.0f)));
}

struct TidyCase {
  const char* name;
  std::vector<float> re;
  std::vector<float> im;
  std::vector<float> expectedRe;
  std::vector<float> expectedIm;
};

class TidyRootsTest : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyRootsTest, ClearsNegligibleParts) {
  // A copy, because tidyRoots writes into its arrays and GetParam returns a const reference.
  TidyCase t = GetParam();
  tidyRoots(t.re, t.im, static_cast<std::int16_t>(t.re.size()));
  EXPECT_EQ(t.re, t.expectedRe);
  EXPECT_EQ(t.im, t.expectedIm);
}

constexpr float kM = kRootNotFound;

// A part is cleared when it is at most 1e-4 of the root's magnitude. The root {5e-5, 0} ends the
// pass, so the 3e-12 behind it stays; {1e-4, -1e-4} ends it too, although its magnitude is about
// 1.41e-4.
INSTANTIATE_TEST_SUITE_P(
    Roots, TidyRootsTest,
    ::testing::Values(
        TidyCase{"RealRoot", {-3}, {2e-12f}, {-3}, {0}},
        TidyCase{"ImaginaryRoot", {1e-9f}, {4}, {0}, {4}},
        TidyCase{"ComplexRootUnchanged", {-1.5f}, {1.93649f}, {-1.5f}, {1.93649f}},
        // 1/sqrt(1e8 + 1) rounds to the float 1.0E-4.
        TidyCase{"PartAtTheRelativeThresholdIsCleared", {-1e4f}, {1}, {-1e4f}, {0}},
        TidyCase{"PartJustAboveTheRelativeThresholdStays", {-1e4f}, {1.01f}, {-1e4f}, {1.01f}},
        TidyCase{"PassEndsAtFirstRootNearOrigin",
                 {-1, 5e-5f, -2},
                 {1e-12f, 0, 3e-12f},
                 {-1, 5e-5f, -2},
                 {0, 0, 3e-12f}},
        TidyCase{"RootAtOriginThresholdEndsPass",
                 {1e-4f, -2},
                 {-1e-4f, 1e-9f},
                 {1e-4f, -2},
                 {-1e-4f, 1e-9f}},
        TidyCase{"MarkerPassesUnchanged", {kM, -2}, {kM, 1e-9f}, {kM, -2}, {kM, 0}},
        TidyCase{"NoRoots", {}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TidyRootsTest, LeavesRootsUntouchedForBadCounts) {
  std::vector<float> re{-3, -4};
  std::vector<float> im{1e-12f, 1e-12f};
  // A valid count would clear these parts of 1e-12, so finding them unchanged shows that neither
  // call touched them.
  tidyRoots(re, im, -1);
  tidyRoots(re, im, 3);  // more roots than the arrays hold
  EXPECT_EQ(im, (std::vector<float>{1e-12f, 1e-12f}));
}

// A NaN root must not end the pass: slot 1 behind it is still tidied.
TEST(TidyRootsTest, NaNRootPassesWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> re{nan, -3};
  std::vector<float> im{1, 1e-12f};
  tidyRoots(re, im, 2);
  EXPECT_TRUE(std::isnan(re[0]));
  EXPECT_EQ(im[1], 0.0f);
}

}  // namespace
}  // namespace rl::numerics
