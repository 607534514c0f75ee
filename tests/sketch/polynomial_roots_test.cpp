// The root finder against polynomials built from known roots.

#include "sketch/polynomial_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace rl::sketch {
namespace {

using Roots = std::vector<std::complex<double>>;

// Coefficients, highest power first, of lead * prod (s - r), expanded in
// long double; complex roots must come with their conjugates.
std::vector<double> fromRoots(const Roots& roots, double lead = 1.0) {
  std::vector<std::complex<long double>> c{lead};
  for (std::complex<double> r : roots) {
    c.push_back(0.0L);
    // Multiplies by (s - r) in place, from the last coefficient down, so that c[i - 1] still holds
    // its old value when it is used. With roots -2 and -1, {1} becomes {1, 2}, then {1, 3, 2}.
    for (std::size_t i = c.size() - 1; i > 0; --i) {
      c[i] -= std::complex<long double>(r.real(), r.imag()) * c[i - 1];
    }
  }
  std::vector<double> out;
  for (auto v : c) {
    out.push_back(static_cast<double>(v.real()));
  }
  return out;
}

// Every expected root is matched by a distinct found root within tol relative
// to max(1, |root|).
void expectSameRoots(const Roots& expected, const Roots& found, double tol) {
  ASSERT_EQ(found.size(), expected.size());
  std::vector<bool> used(found.size(), false);
  for (std::complex<double> e : expected) {
    std::size_t best = found.size();
    for (std::size_t i = 0; i < found.size(); ++i) {
      // best equal to found.size() means nothing is picked yet, so the first unused root is taken
      // whatever its distance. A NaN root can thus be picked, and it then fails the tolerance
      // check below, because comparisons with NaN are false.
      if (!used[i] &&
          (best == found.size() || std::abs(found[i] - e) < std::abs(found[best] - e))) {
        best = i;
      }
    }
    ASSERT_LT(best, found.size());
    used[best] = true;
    EXPECT_LE(std::abs(found[best] - e), tol * std::max(1.0, std::abs(e)))
        << "root " << e.real() << "," << e.imag();
  }
}

std::size_t distinctValues(Roots r) {
  // std::unique drops only adjacent equals, so the values are sorted first, by real and then
  // imaginary part since std::complex has no operator<. Equality is exact: two roots that differ
  // in the last bit count as two.
  std::sort(r.begin(), r.end(), [](auto x, auto y) {
    return x.real() != y.real() ? x.real() < y.real() : x.imag() < y.imag();
  });
  return static_cast<std::size_t>(std::unique(r.begin(), r.end()) - r.begin());
}

// Simple roots for an order n: conjugate pairs on three rings and real roots,
// all at least 0.1 apart.
Roots simpleRoots(int n) {
  Roots r;
  int k = 0;
  while (static_cast<int>(r.size()) + 2 <= n && k < 12) {
    // The radius cycles through 0.6, 0.95 and 1.3 while the angle grows. From k = 7 the angle is
    // past pi/2, so those pairs lie in the right half-plane.
    const double radius = 0.6 + 0.35 * (k % 3);
    const double angle = 0.35 + 0.19 * k;
    const std::complex<double> z = -std::polar(radius, angle);
    r.push_back({z.real(), std::fabs(z.imag())});
    r.push_back({z.real(), -std::fabs(z.imag())});
    ++k;
  }
  // Real roots fill what the pairs leave: one root at -0.25 for n = 5, and six, from -0.25 to
  // -1.75, for n = 30, where the pairs stop at 24 roots.
  for (int j = 0; static_cast<int>(r.size()) < n; ++j) {
    r.push_back({-0.25 - 0.3 * j, 0.0});
  }
  return r;
}

TEST(PolynomialRoots, FindsSimpleRootsOfOrdersOneToThirty) {
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    const Roots expected = simpleRoots(n);
    // The leading coefficient 2.5 makes the input non-monic, which must not move the roots.
    expectSameRoots(expected, solvePolynomial(fromRoots(expected, 2.5)), 1e-11);
  }
}

struct RepeatedCase {
  const char* name;
  Roots roots;
  double tol;
};

TEST(PolynomialRoots, ReturnsRepeatedAndZeroRootsAsEqualValues) {
  const std::complex<double> a{-1.0, 2.0};
  const std::complex<double> ac = std::conj(a);
  // These roots are small integers or 0.5, so the coefficients expand without rounding and the
  // repeated roots are truly repeated in the input. A tolerance of 0.0 demands exactly equal
  // values, for -1 and -2 as well as for the zeros.
  const std::vector<RepeatedCase> cases = {
      {"double real", {{-1, 0}, {-1, 0}, {-3, 0}}, 1e-10},
      {"triple real", {{-2, 0}, {-2, 0}, {-2, 0}, {1, 0}}, 1e-10},
      {"quadruple real", {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-5, 0}}, 1e-10},
      {"double complex pair", {a, ac, a, ac, {-4, 0}}, 1e-10},
      {"zeros at the origin", {{0, 0}, {0, 0}, {0, 0}, {-1, 0}, {-2, 0}}, 0.0},
      {"mixture of order 12",
       {{0, 0}, {0, 0}, {-1, 0}, {-1, 0}, {-1, 0}, a, ac, a, ac, {-7, 0}, {0.5, 0}, {-3, 0}},
       1e-10},
  };
  for (const RepeatedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Roots found = solvePolynomial(fromRoots(c.roots));
    expectSameRoots(c.roots, found, c.tol);
    // Each distinct expected value is returned as one repeated value.
    for (std::complex<double> e : c.roots) {
      const auto copies = std::count(c.roots.begin(), c.roots.end(), e);
      // Takes the found value closest to e and counts its exact copies. For the triple root -2 it
      // must occur three times, so three values that merely lie close together fail.
      const auto nearest = *std::min_element(found.begin(), found.end(), [e](auto x, auto y) {
        return std::abs(x - e) < std::abs(y - e);
      });
      EXPECT_EQ(std::count(found.begin(), found.end(), nearest), copies);
    }
  }
}

TEST(PolynomialRoots, MergesRoundedRepeatedRootOnlyWhenToldOfTheRounding) {
  // (s + 0.3)^3 (s + 2): the coefficients round in double, so the rounded
  // polynomial has three distinct roots about 1e-6 from -0.3.
  const Roots expected = {{-2, 0}, {-0.3, 0}, {-0.3, 0}, {-0.3, 0}};
  const std::vector<double> p = fromRoots(expected);
  const Roots exact = solvePolynomial(p);
  expectSameRoots(expected, exact, 1e-5);
  // The roots come sorted by real part, so index 0 is -2 and indices 1 to 3 are the cluster at
  // -0.3.
  EXPECT_NE(exact[1], exact[2]);
  const Roots merged = solvePolynomial(p, 1e-15);
  expectSameRoots(expected, merged, 1e-12);
  // In sorted order, equal ends mean that the middle one is equal too.
  EXPECT_EQ(merged[1], merged[3]);
}

TEST(PolynomialRoots, MergesSinglePrecisionRepeatedComplexPair) {
  // (s^2 + 0.6s + 0.58)^2 rounded to float: the double pair -0.3 +- 0.7j
  // splits by about 1e-4, and is one double pair again at float accuracy.
  const std::complex<double> a{-0.3, 0.7};
  const Roots expected = {a, std::conj(a), a, std::conj(a)};
  std::vector<double> p;
  for (double c : fromRoots(expected)) {
    p.push_back(static_cast<float>(c));
  }
  EXPECT_EQ(distinctValues(solvePolynomial(p)), 4u);
  // The stated error 1.2e-7 is above the relative error of rounding to float, at most 2^-24 or
  // about 6e-8.
  const Roots merged = solvePolynomial(p, 1.2e-7);
  EXPECT_EQ(distinctValues(merged), 2u);
  expectSameRoots(expected, merged, 1e-6);
}

TEST(PolynomialRoots, ReturnsRealRootsWithExactlyZeroImaginaryPart) {
  const Roots found =
      solvePolynomial(fromRoots({{-1, 0}, {-2, 0}, {-3, 0}, {-0.5, 1}, {-0.5, -1}}));
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(std::count_if(found.begin(), found.end(), isRealRoot), 3);
}

TEST(PolynomialRoots, SortsByRealPartThenImaginaryPart) {
  const Roots found = solvePolynomial(fromRoots({{2, 0}, {-1, 1}, {-1, -1}, {-3, 0}}));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_NEAR(found[0].real(), -3.0, 1e-12);
  // The pair ties on the real part only if both conjugates carry exactly the same one; then the
  // negative imaginary part comes first.
  EXPECT_NEAR(found[1].imag(), -1.0, 1e-12);
  EXPECT_NEAR(found[2].imag(), 1.0, 1e-12);
  EXPECT_NEAR(found[3].real(), 2.0, 1e-12);
}

TEST(PolynomialRoots, FindsRootsOfUnityOfOrder199) {
  std::vector<double> p(200, 0.0);
  p.front() = 1.0;
  p.back() = -1.0;
  const Roots found = solvePolynomial(p);
  ASSERT_EQ(found.size(), 199u);
  for (std::complex<double> z : found) {
    EXPECT_NEAR(std::abs(z), 1.0, 1e-12);
    // The argument of a root of unity is a whole multiple of 2 pi / 199, so k must be close to an
    // integer, between -99 and 99.
    const double k = std::arg(z) * 199.0 / (2.0 * std::numbers::pi);
    EXPECT_NEAR(k, std::round(k), 1e-9);
  }
}

TEST(PolynomialRoots, FindsRootsSpreadOverManyMagnitudes) {
  const Roots expected = {{-1e-3, 0}, {-1, 0},       {-1e3, 0},     {-10, 20},
                          {-10, -20}, {-1e-2, 1e-2}, {-1e-2, -1e-2}};
  const Roots found = solvePolynomial(fromRoots(expected));
  ASSERT_EQ(found.size(), expected.size());
  for (std::complex<double> e : expected) {
    const auto nearest = *std::min_element(found.begin(), found.end(), [e](auto x, auto y) {
      return std::abs(x - e) < std::abs(y - e);
    });
    // The error is relative to the root itself, not to max(1, |root|) as in expectSameRoots: -1e-3
    // must be met within 1e-12.
    EXPECT_LE(std::abs(nearest - e), 1e-9 * std::abs(e));
  }
}

struct DegenerateCase {
  const char* name;
  std::vector<double> coeffs;
  Roots roots;
};

TEST(PolynomialRoots, HandlesDegenerateCoefficientLists) {
  const double inf = std::numeric_limits<double>::infinity();
  // Leading zeros only lower the order, so {0, 0, 1, 3, 2} is s^2 + 3s + 2, while trailing zeros
  // are roots at the origin. Lists with no roots to give, or with a non-finite coefficient, yield
  // an empty result.
  const std::vector<DegenerateCase> cases = {
      {"empty", {}, {}},
      {"zero polynomial", {0.0, 0.0, 0.0}, {}},
      {"constant", {4.0}, {}},
      {"leading zeros", {0.0, 0.0, 1.0, 3.0, 2.0}, {{-2, 0}, {-1, 0}}},
      {"linear", {2.0, -3.0}, {{1.5, 0}}},
      {"pure power", {1.0, 0.0, 0.0, 0.0}, {{0, 0}, {0, 0}, {0, 0}}},
      {"infinite coefficient", {1.0, inf, 1.0}, {}},
      {"NaN coefficient", {1.0, std::nan(""), 1.0}, {}},
  };
  for (const DegenerateCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectSameRoots(c.roots, solvePolynomial(c.coeffs), 1e-14);
  }
}

}  // namespace
}  // namespace rl::sketch
