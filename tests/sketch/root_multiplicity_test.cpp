// The multiple-root decision: roots merge only when the coefficients, with
// the error each carries, cannot separate them.

#include "sketch/root_multiplicity.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace rl::sketch {
namespace {

using Roots = std::vector<std::complex<long double>>;

LongPoly fromRoots(const Roots& roots) {
  std::vector<std::complex<long double>> c{1.0L};
  for (const auto& r : roots) {
    c.push_back(0.0L);
    for (std::size_t i = c.size() - 1; i > 0; --i) c[i] -= r * c[i - 1];
  }
  LongPoly p;
  for (const auto& v : c) p.push_back(v.real());
  return p;
}

// Each coefficient rounded to float, with the bound of that rounding.
struct Rounded {
  LongPoly p, bound;
};
Rounded toFloat(const LongPoly& exact) {
  Rounded r;
  for (long double c : exact) {
    r.p.push_back(static_cast<float>(c));
    r.bound.push_back(0x1p-24L * std::fabs(r.p.back()));
  }
  return r;
}

struct MultiplicityCase {
  const char* name;
  Roots roots;
  std::vector<int> multiplicities;  // of the distinct roots, in sorted order
};

TEST(RootMultiplicity, FloatCoefficientsMergeOnlyWhatTheyCannotSeparate) {
  const std::vector<MultiplicityCase> cases = {
      // 0.4 apart among six roots: the float coefficients still separate them.
      {"close real poles", {-7.6L, -6.7L, -6.3L, -5.3L, {-3.4L, 0.9L}, {-3.4L, -0.9L}},
       {1, 1, 1, 1, 1, 1}},
      {"a pair 0.1 apart", {-2.0L, -2.1L, -0.5L}, {1, 1, 1}},
      // Rounded to float a double root splits by about 1e-4; it is one root.
      {"double root", {-0.3L, -0.3L, -2.0L}, {1, 2}},
      {"triple root", {-1.7L, -1.7L, -1.7L, 0.4L}, {3, 1}},
      {"double complex pair", {{-0.3L, 0.7L}, {-0.3L, -0.7L}, {-0.3L, 0.7L}, {-0.3L, -0.7L}},
       {2, 2}},
  };
  for (const MultiplicityCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Rounded r = toFloat(fromRoots(c.roots));
    const std::vector<DistinctRoot> found = distinctRootsWithin(r.p, r.bound);
    ASSERT_EQ(found.size(), c.multiplicities.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].multiplicity, c.multiplicities[i]);
  }
}

TEST(RootMultiplicity, ExactCoefficientsKeepANearlyRealPairComplex) {
  // (s + 1)^2 + 1e-6^2: exact data separates the pair by 2e-6.
  const LongPoly p = {1.0L, 2.0L, 1.0L + 1e-12L};
  const std::vector<DistinctRoot> found = distinctRootsWithin(p, LongPoly(3, 0.0L));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[1].value.imag(), 1e-6, 1e-9);
  EXPECT_EQ(found[0].value, std::conj(found[1].value));
  // Told that the constant may be off by 1e-11, the two are one double root.
  const std::vector<DistinctRoot> merged = distinctRootsWithin(p, {0.0L, 0.0L, 1e-11L});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].multiplicity, 2);
  EXPECT_EQ(merged[0].value.imag(), 0.0);
}

TEST(RootMultiplicity, TestsEachDerivativeAgainstWhatTheBoundsCanChange) {
  const LongPoly p = fromRoots({-1.0L, -1.0L, -3.0L});
  const LongPoly none(p.size(), 0.0L);
  EXPECT_TRUE(couldBeMultipleRoot(p, none, -1.0L, 2));
  EXPECT_FALSE(couldBeMultipleRoot(p, none, -1.0L, 3));
  EXPECT_TRUE(couldBeMultipleRoot(p, none, -3.0L, 1));
  EXPECT_FALSE(couldBeMultipleRoot(p, none, -3.0L, 2));
  EXPECT_FALSE(couldBeMultipleRoot(p, none, -1.001L, 2));
  EXPECT_FALSE(couldBeMultipleRoot(p, none, -1.0L, 4));  // above the order
}

}  // namespace
}  // namespace rl::sketch
