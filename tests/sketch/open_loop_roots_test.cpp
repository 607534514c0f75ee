// Zeros and poles gathered from factors given by roots and by coefficients.

#include "sketch/open_loop_roots.h"

#include <gtest/gtest.h>

#include <vector>

namespace rl::sketch {
namespace {

TEST(OpenLoopRoots, EqualTypedRootsAreOneMultipleRoot) {
  const std::vector<OpenLoopFactor> f = {
      OpenLoopFactor::fromRoots(2.0, {-1.0, -1.0, -3.0}, {{-1.0, 0.0}}),
      OpenLoopFactor::fromRoots(1.0, {-3.0}, {{-2.0, -1.5}})};
  const SideRoots side = sideRootsOf(f);
  EXPECT_EQ(side.order, 8);
  EXPECT_EQ(side.lead, 2.0L);
  EXPECT_EQ(side.rootSum, -1 - 1 - 3 - 2 - 3 - 4.0L);
  ASSERT_EQ(side.roots.size(), 4u);
  EXPECT_EQ(side.roots[0].value, std::complex<double>(-3.0, 0.0));
  EXPECT_EQ(side.roots[0].multiplicity(), 2);
  EXPECT_EQ(side.roots[1].value, std::complex<double>(-2.0, -1.5));
  EXPECT_EQ(side.roots[3].value, std::complex<double>(-1.0, 0.0));
  EXPECT_EQ(side.roots[3].multiplicity(), 4);  // two typed, and a pair with no imaginary part
}

TEST(OpenLoopRoots, ASolvedRootJoinsTheTypedRootItCannotBeToldFrom) {
  // H's numerator (s + 0.3) typed as float coefficients, G's zero -0.3 typed.
  const std::vector<OpenLoopFactor> f = {
      OpenLoopFactor::fromRoots(1.0, {static_cast<float>(-0.3)}, {}),
      OpenLoopFactor::fromCoefficients({1.0, static_cast<float>(0.3)}, 0x1p-24)};
  const SideRoots side = sideRootsOf(f);
  ASSERT_EQ(side.roots.size(), 1u);
  EXPECT_EQ(side.roots[0].given, 1);
  EXPECT_EQ(side.roots[0].solved, 1);
}

TEST(OpenLoopRoots, ATypedPoleEqualToATypedZeroCancels) {
  const std::vector<OpenLoopFactor> num = {OpenLoopFactor::fromRoots(1.0, {-2.0}, {{-1.0, 1.0}})};
  const std::vector<OpenLoopFactor> den = {
      OpenLoopFactor::fromRoots(1.0, {-2.0, -2.0, -2.1}, {{-1.0, 1.0}})};
  SideRoots zeros = sideRootsOf(num);
  SideRoots poles = sideRootsOf(den);
  const std::vector<CancelledRoot> c = cancelCommonRoots(zeros, poles);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].root, std::complex<double>(-2.0, 0.0));
  EXPECT_EQ(c[0].count, 1);
  EXPECT_TRUE(distinctOf(zeros).empty());
  const std::vector<DistinctRoot> left = distinctOf(poles);
  ASSERT_EQ(left.size(), 2u);  // -2.1 and what is left of the double pole at -2
  EXPECT_EQ(left[1].value, std::complex<double>(-2.0, 0.0));
  EXPECT_EQ(left[1].multiplicity, 1);
}

}  // namespace
}  // namespace rl::sketch
