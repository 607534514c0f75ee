#include "problem/closed_loop.h"

#include <gtest/gtest.h>

#include "problem/gain_sweep.h"

namespace rl::problem {
namespace {

TEST(ClosedLoopPolesOf, AreTheRootsOfDenPlusGainTimesNum) {
  OpenLoop gh;  // 1 / (s (s + 4)) at K = 4: (s + 2)^2
  gh.num.order = 0;
  gh.num.c[0] = 1.0f;
  gh.den.order = 2;
  gh.den.c[0] = 1.0f;
  gh.den.c[1] = 4.0f;
  const Roots r = tidied(closedLoopPolesOf(gh, 4.0f));
  ASSERT_EQ(r.count, 2);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(r.re[i], -2.0f, 1e-3f);
}

TEST(GainAfter, AddsTheIncrementThenMultiplies) {
  const GainSweep s{1.0f, 0.5f, 2.0f, 3};
  EXPECT_EQ(gainAfter(1.0f, s), 3.0f);
  EXPECT_EQ(gainAfter(3.0f, s), 7.0f);
  EXPECT_EQ(gainAfter(0.0f, 1.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace rl::problem
