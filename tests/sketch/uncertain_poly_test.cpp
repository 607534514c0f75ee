// Error bounds carried through the products the rules form.

#include "sketch/uncertain_poly.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rl::sketch {
namespace {

TEST(UncertainPoly, BoundsCoverTheErrorOfFloatFactorsInTheirProduct) {
  // (s + 0.1)(s + 0.7) from float coefficients: every product coefficient is
  // within its bound of the exact one.
  const UncertainPoly a = uncertainFromCoefficients({1.0L, static_cast<float>(0.1)}, 0x1p-24L);
  const UncertainPoly b = uncertainFromCoefficients({1.0L, static_cast<float>(0.7)}, 0x1p-24L);
  const UncertainPoly p = uncertainProduct(a, b);
  const LongPoly exact = {1.0L, 0.8L, 0.07L};
  const LongPoly bound = p.errorBound();
  ASSERT_EQ(p.value.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_LE(std::fabs(p.value[i] - exact[i]), bound[i]) << i;
}

TEST(UncertainPoly, RootsGiveTheProductAndItsMagnitude) {
  const UncertainPoly p = uncertainFromRoots(2.0L, {{{-1.0, 2.0}, 1}, {{-1.0, -2.0}, 1}, {{3.0, 0.0}, 2}});
  // 2 (s^2 + 2s + 5)(s - 3)^2 = 2 s^4 - 8 s^3 + 4 s^2 - 24 s + 90
  EXPECT_EQ(p.value, (LongPoly{2, -8, 4, -24, 90}));
  // 2 (s^2 + 2s + 5)(s + 3)^2
  EXPECT_EQ(p.magnitude, (LongPoly{2, 16, 52, 96, 90}));
  EXPECT_GT(p.relativeError, 0.0L);
  EXPECT_LT(p.relativeError, 1e-17L);
}

TEST(UncertainPoly, ADifferenceKeepsTheMagnitudesOfBoth) {
  const UncertainPoly a = uncertainFromCoefficients({1.0L, 2.0L}, 0.0L);
  const UncertainPoly b = uncertainFromCoefficients({1.0L, 1.0L}, 0.0L);
  const UncertainPoly d = uncertainDifference(a, b);
  EXPECT_EQ(d.value, (LongPoly{1.0L}));       // the cancelled leading term is dropped
  EXPECT_EQ(d.magnitude, (LongPoly{3.0L}));
}

}  // namespace
}  // namespace rl::sketch
