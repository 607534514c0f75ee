#include "response/closed_loop_transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/problem_setup.h"

namespace rl::response {
namespace {

using testing::poly;

TEST(ClosedLoopTransferTest, FormsKNgDhOverDgDhPlusKNgNh) {
  // G = (s+1)/(s^2+2s), H = 3/(s+4), K = 2:
  // T = 2(s+1)(s+4) / ((s^2+2s)(s+4) + 6(s+1)).
  const Loop loop{poly({1, 1}), poly({1, 2, 0}), poly({3}), poly({1, 4})};
  const Rational t = closedLoopTransfer(loop, 2.0);
  EXPECT_EQ(t.num, (std::vector<double>{2, 10, 8}));
  EXPECT_EQ(t.den, (std::vector<double>{1, 6, 14, 6}));
}

TEST(ClosedLoopTransferTest, GainCancellingTheLeadingTermLowersTheOrder) {
  // G = (s+1)/(s+2), unity, K = -1: (s+2) - (s+1) = 1, not a rounding residue.
  const Loop loop{poly({1, 1}), poly({1, 2}), poly({1}), poly({1})};
  const Rational t = closedLoopTransfer(loop, -1.0);
  EXPECT_EQ(t.den, (std::vector<double>{1}));
  EXPECT_EQ(t.num, (std::vector<double>{-1, -1}));
}

TEST(ClosedLoopTransferTest, CoefficientLostInRoundingBecomesAnExactZero) {
  // 0.1f is not 1/10: 0.3f - 3 x 0.1f leaves a residue of the sum's
  // rounding, which must read as the pole at the origin it stands for.
  const Loop loop{poly({0.1f}), poly({1, 0.3f}), poly({1}), poly({1})};
  const double gain = static_cast<double>(-0.3f) / static_cast<double>(0.1f);
  const Rational t = closedLoopTransfer(loop, gain);
  ASSERT_EQ(t.den.size(), 2u);
  EXPECT_EQ(t.den.back(), 0.0);
}

TEST(ClosedLoopTransferTest, ZeroGainLeavesNoNumerator) {
  const Loop loop{poly({1}), poly({1, 1}), poly({1}), poly({1})};
  EXPECT_TRUE(closedLoopTransfer(loop, 0.0).num.empty());
}

TEST(ClosedLoopTransferTest, CoefficientsDropLeadingZerosAndClampTheOrder) {
  EXPECT_EQ(coefficientsOf(poly({0, 0, 2, 1})), (std::vector<double>{2, 1}));
  numerics::Polynomial bad;
  bad.order = -5;
  bad.c[0] = 7;
  EXPECT_EQ(coefficientsOf(bad), (std::vector<double>{7}));
}

}  // namespace
}  // namespace rl::response
