/*
 * Checks findRoots and evaluatePolynomial on coefficients stored constant term first. Problem owns
 * the coefficient and root arrays and lends them to the finder, so a test can look at both after
 * solve. The first tests fix the finder's conventions: which slot a root lands in, what happens to
 * the caller's coefficients, and when kRootNotFound stays in a slot. The last part builds
 * polynomials from known roots in double, rounds them to float, solves them and matches the
 * results to the known roots within a tolerance.
 */
#include "numerics/root_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "numerics/polynomial.h"
#include "support/root_finder_settings.h"

namespace rl::numerics {
namespace {

using testing::kItmax;
using testing::kStale;
using testing::kTolf;
using testing::kTolz;

using Roots = std::vector<std::complex<double>>;

// A polynomial for the root finder, constant term first, and room for its roots.
struct Problem {
  // Slot k of cr and ci belongs to s^k. The finder gets these as writable spans, and splitting off
  // roots at the origin changes them, so after solve they may differ from what the constructor was
  // given.
  std::vector<float> cr;
  std::vector<float> ci;
  std::vector<float> rr;
  std::vector<float> ri;

  // Needs at least one coefficient: the root arrays get size() - 1 slots, which would wrap around
  // for an empty list. Leaving out im means real coefficients.
  explicit Problem(std::vector<float> re, std::vector<float> im = {})
      : cr(std::move(re)), ci(std::move(im)) {
    if (ci.empty()) ci.assign(cr.size(), 0.0f);
    rr.assign(cr.size() - 1, kStale);
    ri.assign(cr.size() - 1, kStale);
  }
  std::int16_t order() const { return static_cast<std::int16_t>(cr.size() - 1); }
  void solve(std::int16_t iterationLimit = kItmax) {
    findRoots(ConstantFirst<float>(cr, ci), rr, ri, order(), iterationLimit, kTolf, kTolz);
  }
  std::complex<double> root(int i) const { return {rr[i], ri[i]}; }
  // A slot counts as empty only when both parts hold the marker.
  bool found(int i) const { return rr[i] != kRootNotFound || ri[i] != kRootNotFound; }
};

// Real coefficients, constant first, of the monic polynomial with these roots
// (conjugates listed explicitly), in double.
std::vector<double> exactFromRoots(const Roots& roots) {
  std::vector<std::complex<double>> c{1.0};  // highest power first while building
  for (const auto& r : roots) {
    c.push_back(0.0);
    // Multiplies by (s - r) in place. Going downwards keeps c[k - 1] at its old value until it has
    // been used: with r = -2, {1, 0} becomes {1, 2}. Upwards, a slot would take in a value already
    // updated.
    for (std::size_t k = c.size() - 1; k > 0; --k) c[k] -= r * c[k - 1];
  }
  std::vector<double> out;
  // Reverses into constant term first and drops the imaginary parts, which cancel only when the
  // list holds both members of each complex pair.
  for (auto it = c.rbegin(); it != c.rend(); ++it) out.push_back(it->real());
  return out;
}

std::vector<float> fromRoots(const Roots& roots) {
  std::vector<float> out;
  for (double c : exactFromRoots(roots)) out.push_back(static_cast<float>(c));
  return out;
}

TEST(RootFinderTest, OrderZeroWritesNothing) {
  Problem p({5.0f});
  // A Problem of order 0 has no root slots, so separate arrays are needed to show that nothing is
  // written.
  std::vector<float> rr(3, kStale);
  std::vector<float> ri(3, kStale);
  findRoots(ConstantFirst<float>(p.cr, p.ci), rr, ri, 0, kItmax, kTolf, kTolz);
  EXPECT_EQ(rr, std::vector<float>(3, kStale));
  EXPECT_EQ(ri, std::vector<float>(3, kStale));
  EXPECT_EQ(p.cr, std::vector<float>{5.0f});
}

TEST(RootFinderTest, SplitsZeroRootsIntoHighestPositions) {
  Problem cube({0, 0, 0, 1});  // s^3
  cube.solve();
  EXPECT_EQ(cube.rr, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(cube.ri, (std::vector<float>{0, 0, 0}));
  // Splitting off a zero root shifts the coefficients down one slot and puts a zero on top. Three
  // shifts turn {0, 0, 0, 1} into {1, 0, 0, 0}.
  EXPECT_EQ(cube.cr, (std::vector<float>{1, 0, 0, 0}));
  EXPECT_EQ(cube.ci, (std::vector<float>{0, 0, 0, 0}));

  Problem p({0, 1, 1});  // s(s+1)
  p.solve();
  // The origin takes the top slot, and s + 1, left after the shift, fills slot 0.
  EXPECT_EQ(p.rr, (std::vector<float>{-1, 0}));
  EXPECT_EQ(p.ri, (std::vector<float>{0, 0}));
  EXPECT_EQ(p.cr, (std::vector<float>{1, 1, 0}));
}

TEST(RootFinderTest, LinearPolynomialIsSolvedDirectly) {
  Problem p({2, 1});  // s + 2
  p.solve();
  EXPECT_EQ(p.rr[0], -2.0f);
  EXPECT_EQ(p.ri[0], 0.0f);

  Problem c({0, 1}, {2, 1});  // (1+j)s + 2j: root -2j/(1+j) = -1 - j
  c.solve();
  EXPECT_EQ(c.rr[0], -1.0f);
  EXPECT_EQ(c.ri[0], -1.0f);
}

TEST(RootFinderTest, LeavesNonZeroConstantCoefficientsUnchanged) {
  Problem p({6, 11, 6, 1});
  p.solve();
  // Three roots are found and divided out here, yet the caller's arrays keep their values, unlike
  // in the case of a zero constant term above.
  EXPECT_EQ(p.cr, (std::vector<float>{6, 11, 6, 1}));
  EXPECT_EQ(p.ci, (std::vector<float>{0, 0, 0, 0}));
}

TEST(RootFinderTest, FindsRootNearStartFirst) {
  Problem p({1, 0, 1});  // s^2 + 1
  p.solve();
  // The search starts at 0.1+1j, close to j, so j is found first and goes into the top slot; -j
  // follows below it.
  EXPECT_NEAR(p.rr[1], 0.0, 1e-6);
  EXPECT_NEAR(p.ri[1], 1.0, 1e-6);
  EXPECT_NEAR(p.rr[0], 0.0, 1e-6);
  EXPECT_NEAR(p.ri[0], -1.0, 1e-6);
}

TEST(RootFinderTest, FoundRootsTakePositionsFromTheTopDown) {
  Problem p({6, 11, 6, 1});  // (s+1)(s+2)(s+3)
  p.solve();
  const std::vector<double> expected{-3, -2, -1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(p.rr[i], expected[i], 1e-5) << i;
    EXPECT_LT(std::fabs(p.ri[i]), 1e-4 * std::fabs(expected[i])) << i;
  }
}

// At s = 0.1+1j, s^2 = -0.99+0.2j and -0.2 s = -0.02-0.2j, which together with 1.01 sum to zero.
// The starting point is itself a root and comes back unmoved in slot 1.
TEST(RootFinderTest, AcceptsRootAtTheStartThroughSmallResidual) {
  Problem p({1.01f, -0.2f, 1});  // roots 0.1 +- 1.0j
  p.solve();
  EXPECT_FLOAT_EQ(p.rr[1], 0.1f);
  EXPECT_FLOAT_EQ(p.ri[1], 1.0f);
  EXPECT_NEAR(p.rr[0], 0.1, 1e-5);
  EXPECT_NEAR(p.ri[0], -1.0, 1e-5);
}

TEST(RootFinderTest, DoubleRootGivesTwoNearbyPoints) {
  Problem p({1, -2, 1});  // (s-1)^2
  p.solve();
  // At a double root Newton only halves the error per step, so a search that stops at a step below
  // 1e-5 still has an error of similar size.
  for (int i = 0; i < 2; ++i) EXPECT_LT(std::abs(p.root(i) - 1.0), 3e-5) << i;
  // Dividing out a root r leaves s - (2 - r), whose root has the opposite imaginary part, so the
  // two points lie on either side of the real axis.
  EXPECT_LT(p.ri[0] * p.ri[1], 0.0f);
}

TEST(RootFinderTest, IterationLimitKeepsMarkerBelowRootsFound) {
  Problem p({0, 4, 0, 1});  // s(s^2+4); no Newton step from 0.1+1j lands within 1e-5 of 2j
  p.solve(0);
  // The root at the origin is split off without iterating, so it is reported even with a limit of
  // 0. The failed search leaves the marker in its own slot and in the one below.
  EXPECT_EQ(p.rr, (std::vector<float>{kRootNotFound, kRootNotFound, 0}));
  EXPECT_EQ(p.ri, (std::vector<float>{kRootNotFound, kRootNotFound, 0}));
}

TEST(RootFinderTest, TripleRootExhaustsTheIterationLimit) {
  // Newton on (s+1)^3 shrinks the error by 2/3 per step, so a step below 1e-5
  // from 0.1+1j takes 27 steps, more than 21.
  Problem p({1, 3, 3, 1});
  p.solve();
  EXPECT_EQ(p.rr, std::vector<float>(3, kRootNotFound));
  EXPECT_EQ(p.ri, std::vector<float>(3, kRootNotFound));
}

TEST(RootFinderTest, ZeroDerivativeAtStartEndsTheSearch) {
  // 10j s^2 + (20-2j) s + 1 has F'(0.1+1j) = 20-2j + 20j(0.1+1j) = 0.
  Problem p({1, 20, 0}, {0, -2, 10});
  // A Newton step divides by F', so no step can be taken from the start, and both slots keep the
  // marker although the quadratic has two roots.
  p.solve();
  EXPECT_EQ(p.rr, (std::vector<float>{kRootNotFound, kRootNotFound}));
  EXPECT_EQ(p.ri, (std::vector<float>{kRootNotFound, kRootNotFound}));
}

TEST(RootFinderTest, ZeroLeadingCoefficientLeavesMarkerForTheMissingRoot) {
  Problem linear({2, 0});
  linear.solve();
  EXPECT_EQ(linear.rr[0], kRootNotFound);
  EXPECT_EQ(linear.ri[0], kRootNotFound);

  // The one real root, -1, takes the top slot. What remains is a constant without a root, so slot
  // 0 keeps the marker.
  Problem overstated({1, 1, 0});  // s + 1 entered as order 2
  overstated.solve();
  EXPECT_NEAR(overstated.rr[1], -1.0, 1e-5);
  EXPECT_EQ(overstated.rr[0], kRootNotFound);
  EXPECT_EQ(overstated.ri[0], kRootNotFound);
}

TEST(RootFinderTest, NonFiniteCoefficientsLeaveMarkers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const auto& coefficients :
       {std::vector<float>{nan, 1, 1, 1}, std::vector<float>{1, nan, 2, 1},
        std::vector<float>{inf, 1, 1, 1}, std::vector<float>{nan, nan, nan, nan}}) {
    Problem p(coefficients);
    p.solve();
    EXPECT_EQ(p.rr, std::vector<float>(3, kRootNotFound));
    EXPECT_EQ(p.ri, std::vector<float>(3, kRootNotFound));
  }
}

TEST(RootFinderTest, LeavesEverythingUntouchedForBadSizes) {
  std::vector<float> cr(200, 1.0f);
  std::vector<float> ci(200, 0.0f);
  std::vector<float> rr(200, kStale);
  std::vector<float> ri(200, kStale);
  // The arrays hold 200 entries, enough for order 121, so it is the limit on the order that
  // rejects this call.
  findRoots(ConstantFirst<float>(cr, ci), rr, ri, kMaxWorkOrder + 1, kItmax, kTolf, kTolz);
  findRoots(ConstantFirst<float>(cr, ci), rr, ri, -1, kItmax, kTolf, kTolz);
  findRoots(ConstantFirst<float>(std::span<float>(cr).first(3), ci), rr, ri, 3, kItmax, kTolf,
            kTolz);
  findRoots(ConstantFirst<float>(cr, ci), std::span<float>(rr).first(2), ri, 3, kItmax, kTolf,
            kTolz);
  EXPECT_EQ(rr, std::vector<float>(200, kStale));
  EXPECT_EQ(ri, std::vector<float>(200, kStale));
}

TEST(RootFinderTest, LargestOrderFitsTheWorkingStorage) {
  std::vector<float> cr(kMaxWorkOrder + 1, 0.0f);
  std::vector<float> ci(kMaxWorkOrder + 1, 0.0f);
  cr[0] = -1.0f;  // s^120 - 1
  cr[kMaxWorkOrder] = 1.0f;
  std::vector<float> rr(kMaxWorkOrder, kStale);
  std::vector<float> ri(kMaxWorkOrder, kStale);
  findRoots(ConstantFirst<float>(cr, ci), rr, ri, kMaxWorkOrder, kItmax, kTolf, kTolz);
  for (int i = 0; i < kMaxWorkOrder; ++i) {
    const std::complex<double> r(rr[i], ri[i]);
    // A search may fail at this order, so the marker is accepted too; a slot with any other value
    // off the unit circle fails.
    const bool onCircle = std::fabs(std::abs(r) - 1.0) < 1e-3;
    EXPECT_TRUE(onCircle || (rr[i] == kRootNotFound && ri[i] == kRootNotFound)) << i;
  }
}

TEST(PolyvalueTest, EvaluatesAndLeavesThePowers) {
  const std::vector<double> cr{1, 2, 3};
  const std::vector<double> ci{0, 0, 0};
  std::vector<double> p(3);
  std::vector<double> q(3);
  // 1 + 2z + 3z^2 at 1+2j
  const Residual f = evaluatePolynomial(1, 2, ConstantFirst<const double>(cr, ci), 3, p, q);
  EXPECT_DOUBLE_EQ(f.fr, -6);
  EXPECT_DOUBLE_EQ(f.fi, 16);
  EXPECT_DOUBLE_EQ(f.f2, 292);
  EXPECT_EQ(p, (std::vector<double>{1, 1, -3}));
  EXPECT_EQ(q, (std::vector<double>{0, 2, 4}));

  const std::vector<double> jr{0, 0};
  const std::vector<double> ji{0, 1};
  // j z at 1+2j
  const Residual g = evaluatePolynomial(1, 2, ConstantFirst<const double>(jr, ji), 2, p, q);
  EXPECT_DOUBLE_EQ(g.fr, -2);
  EXPECT_DOUBLE_EQ(g.fi, 1);
}

// Independent check: polynomials with known roots, built in double and rounded
// to float. Every root must be matched by a distinct computed root. The
// tolerance is the case's own (relative to max(1, |root|)) or, for a simple
// root, 100 times the first-order effect of rounding the coefficients to
// float, whichever is larger. Roots at the origin come out exactly zero.
struct KnownCase {
  const char* name;
  Roots roots;
  double tolerance;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// the raw contents of the struct.
void PrintTo(const KnownCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes one member of each complex pair and adds the other. A real root is kept single; adding its
// conjugate would turn it into a double root.
Roots conjugatePairs(const Roots& upper) {
  Roots all;
  for (const auto& r : upper) {
    all.push_back(r);
    if (r.imag() != 0.0) all.push_back(std::conj(r));
  }
  return all;
}

// First-order shift of a simple root caused by rounding the coefficients to
// float: sum |dc_k| |r|^k / |p'(r)|, with p'(r) the product of the distances
// to the other roots. Zero for a repeated root.
double roundingEffect(const Roots& roots, std::size_t index) {
  const std::vector<double> exact = exactFromRoots(roots);
  const double radius = std::abs(roots[index]);
  double shift = 0.0;
  for (std::size_t k = 0; k < exact.size(); ++k) {
    // The same cast as in fromRoots, so this is exactly the error in the coefficient that the
    // finder receives.
    const double rounding = static_cast<float>(exact[k]) - exact[k];
    shift += std::fabs(rounding) * std::pow(radius, static_cast<double>(k));
  }
  double derivative = 1.0;
  for (std::size_t j = 0; j < roots.size(); ++j) {
    if (j != index) derivative *= std::abs(roots[index] - roots[j]);
  }
  // A repeated root has a zero distance in the product. Returning 0 avoids the division and leaves
  // the case's own tolerance to decide.
  return derivative == 0.0 ? 0.0 : shift / derivative;
}

// The n roots of s^n - radius^n.
Roots circle(int n, double radius) {
  Roots all;
  // The points k and n - k are conjugates only up to rounding; exactFromRoots drops the small
  // imaginary parts that remain.
  for (int k = 0; k < n; ++k) all.push_back(std::polar(radius, 2 * std::numbers::pi * k / n));
  return all;
}

class KnownRootsTest : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownRootsTest, FindsEveryRoot) {
  const KnownCase& t = GetParam();
  Problem p(fromRoots(t.roots));
  p.solve();
  // Marks the computed slots already matched, so that one computed root cannot stand for two
  // expected ones. Each expected root, in list order, takes the nearest slot that is still free.
  std::vector<bool> used(t.roots.size(), false);
  for (std::size_t e = 0; e < t.roots.size(); ++e) {
    const std::complex<double> expected = t.roots[e];
    int best = -1;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < used.size(); ++i) {
      if (used[i] || !p.found(static_cast<int>(i))) continue;
      const double d = std::abs(p.root(static_cast<int>(i)) - expected);
      if (best < 0 || d < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = d;
      }
    }
    // Stops the test before best, still -1, is used as an index.
    ASSERT_GE(best, 0) << "no root left for " << expected;
    // The case's tolerance is absolute up to magnitude 1 and relative above it: in
    // Order5WidelySpread, 1e-4 allows 1e-4 for the root -0.01 and 1e-2 for -100.
    const double tolerance = std::max(t.tolerance * std::max(1.0, std::abs(expected)),
                                      100.0 * roundingEffect(t.roots, e));
    EXPECT_LE(bestDistance, tolerance) << expected;
    if (expected == 0.0) {
      EXPECT_EQ(p.rr[best], 0.0f);
      EXPECT_EQ(p.ri[best], 0.0f);
    }
    used[best] = true;
  }
}

using C = std::complex<double>;

// Order6DoubleRoot and Order7DoublePair have the loose 1e-3 because roundingEffect gives 0 for
// their repeated roots. The order in a name counts conjugates: Order20Mixed lists 4 real roots and
// 8 pairs, 4 + 16 = 20.
INSTANTIATE_TEST_SUITE_P(
    Orders1To20, KnownRootsTest,
    ::testing::Values(
        KnownCase{"Order1", {-5}, 1e-6},
        KnownCase{"Order2Complex", conjugatePairs({C(-1, 2)}), 1e-5},
        KnownCase{"Order3Real", {-0.5, -4, -10}, 1e-5},
        KnownCase{"Order4TwoPairs", conjugatePairs({C(-1, 1), C(-3, 0.5)}), 1e-5},
        KnownCase{"Order5TwoAtOrigin", {0, 0, -1, -2, -3}, 1e-5},
        KnownCase{"Order5WidelySpread", {-0.01, -0.1, -1, -10, -100}, 1e-4},
        KnownCase{"Order6DoubleRoot", conjugatePairs({-2, -2, C(-1, 1), -5, -7}), 1e-3},
        KnownCase{"Order7DoublePair", conjugatePairs({C(-1, 1), C(-1, 1), -4, -0.3, 8}), 1e-3},
        KnownCase{"Order8Spread", conjugatePairs({-0.05, -0.5, -5, -50, C(-0.2, 1), C(-3, 6)}),
                  1e-4},
        KnownCase{"Order9RightHalfPlane", conjugatePairs({1, 2, C(0.5, 1.5), -3, C(-1, 4), -0.25}),
                  1e-4},
        KnownCase{"Order10OpenLoopPoles",
                  conjugatePairs({0, -2, -4, -5, -6, -7, C(-1, 2), C(-2, 2)}), 1e-3},
        KnownCase{"Order12Circle", circle(12, 1.0), 1e-5},
        KnownCase{"Order16Circle", circle(16, 2.0), 1e-5},
        KnownCase{"Order20Circle", circle(20, 1.5), 1e-5},
        KnownCase{"Order20Mixed",
                  conjugatePairs({-0.5, -2, -8, 0, C(-0.3, 0.8), C(-1, 2), C(-2, 1), C(-0.5, 3),
                                  C(-3, 3), C(1.2, 0.4), C(-2.5, 2.5), C(-0.1, 1.5)}),
                  1e-5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rl::numerics
