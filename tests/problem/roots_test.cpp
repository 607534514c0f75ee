#include "problem/roots.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rl::problem {
namespace {

TEST(OrderFits, TheSlotsHoldOrdersZeroToOneHundred) {
  const struct {
    int order;
    bool fits;
  } cases[] = {{-1, false}, {0, true}, {1, true}, {100, true}, {101, false}, {32767, false}};
  for (const auto& c : cases) EXPECT_EQ(orderFits(c.order), c.fits) << c.order;
}

TEST(RootsOf, AnOrderTheSlotsCannotHoldHasNoRoots) {
  for (std::int16_t order : {std::int16_t{-1}, std::int16_t{101}, std::int16_t{32767}}) {
    Polynomial p;
    p.order = order;
    p.c[0] = 1.0f;
    p.c[1] = 2.0f;
    EXPECT_EQ(rootsOf(p).count, 0) << order;
  }
}

TEST(RootsOf, FindsTheRootsOfAQuadratic) {
  Polynomial p;  // s^2 + 4s
  p.order = 2;
  p.c[0] = 1.0f;
  p.c[1] = 4.0f;
  const Roots r = tidied(rootsOf(p));
  ASSERT_EQ(r.count, 2);
  std::array<float, 2> re = {r.re[0], r.re[1]};
  std::sort(re.begin(), re.end());
  EXPECT_NEAR(re[0], -4.0f, 1e-5f);
  EXPECT_EQ(re[1], 0.0f);
  EXPECT_EQ(r.im[0], 0.0f);
  EXPECT_EQ(r.im[1], 0.0f);
}

}  // namespace
}  // namespace rl::problem
