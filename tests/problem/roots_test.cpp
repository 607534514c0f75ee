#include "problem/roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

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

TEST(TidyInto, GivesTheTidiedRootsOfTheCountOnly) {
  Roots r;
  r.count = 3;
  r.re = {1.0f, -2.0f, 1.0e-9f, 5.0f};
  r.im = {1.0e-9f, 3.0f, -1.0f, 6.0f};
  const Roots want = tidied(r);
  std::array<float, kSlots> re;
  std::array<float, kSlots> im;
  re.fill(9.0f);
  im.fill(9.0f);
  tidyInto(r, re, im);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(re[i], want.re[i]) << i;
    EXPECT_EQ(im[i], want.im[i]) << i;
  }
  EXPECT_EQ(re[3], 9.0f);
  EXPECT_EQ(im[3], 9.0f);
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

namespace rl::problem {
namespace {

using numerics::kRootNotFound;

constexpr double kPi = 3.14159265358979323846;

// 50 poles spread over the left half of the unit circle, at angles strictly
// between 90 and 270 degrees, as conjugate pairs: the listed finder gives up
// on every one of them.
Polynomial leftHalfCircle() {
  std::vector<std::complex<double>> c = {1.0};  // constant term last
  for (int k = 0; k < 50; ++k) {
    const double theta = kPi / 2 + kPi * (k + 0.5) / 50;
    const std::complex<double> root = std::polar(1.0, theta);
    c.push_back(0.0);
    for (std::size_t j = c.size() - 1; j > 0; --j) c[j] -= root * c[j - 1];
  }
  Polynomial p;
  p.order = 50;
  for (std::size_t j = 0; j < c.size(); ++j) p.c[j] = static_cast<float>(c[j].real());
  return p;
}

int markers(const Roots& r) {
  int n = 0;
  for (int i = 0; i < r.count; ++i) n += r.re[i] == kRootNotFound && r.im[i] == kRootNotFound;
  return n;
}

TEST(RootCompletion, FindsEveryRootTheFinderGivesUpOn) {
  const Polynomial p = leftHalfCircle();
  const Roots plain = rootsOf(p, RootCompletion::Off);
  ASSERT_EQ(plain.count, 50);
  EXPECT_GE(markers(plain), 40);  // the fault the completion mends: 42 of 50
  const Roots done = rootsOf(p, RootCompletion::On);
  ASSERT_EQ(done.count, 50);
  EXPECT_EQ(markers(done), 0);
  // The float coefficients do not fix roots on the circle, so the check is
  // the other way round: the product of (s - root) over the completed roots
  // gives back the coefficients; and the roots come in conjugate pairs.
  std::vector<std::complex<double>> c = {1.0};
  int upper = 0, lower = 0;
  for (int i = 0; i < 50; ++i) {
    const std::complex<double> root(done.re[i], done.im[i]);
    c.push_back(0.0);
    for (std::size_t j = c.size() - 1; j > 0; --j) c[j] -= root * c[j - 1];
    upper += done.im[i] > 0.0f;
    lower += done.im[i] < 0.0f;
  }
  double largest = 0;
  for (int j = 0; j <= 50; ++j) largest = std::max(largest, std::fabs(double{p.c[j]}));
  for (int j = 0; j <= 50; ++j) {
    EXPECT_NEAR(c[j].real(), p.c[j], 1e-3 * largest) << j;
    EXPECT_NEAR(c[j].imag(), 0.0, 1e-3 * largest) << j;
  }
  EXPECT_EQ(upper, lower);
}

TEST(RootCompletion, LeavesFoundRootsAndPlainPolynomialsAsTheyWere) {
  Polynomial p;  // s^2 + 4s
  p.order = 2;
  p.c[0] = 1.0f;
  p.c[1] = 4.0f;
  const Roots plain = rootsOf(p);
  const Roots done = rootsOf(p, RootCompletion::On);
  EXPECT_EQ(done.count, plain.count);
  EXPECT_EQ(done.re, plain.re);
  EXPECT_EQ(done.im, plain.im);
}

TEST(RootCompletion, FillsOnlyTheMarkedSlotsWithTheRootsNotFound) {
  Polynomial p;  // (s + 1)(s + 2)(s + 3) = s^3 + 6s^2 + 11s + 6
  p.order = 3;
  p.c = {1.0f, 6.0f, 11.0f, 6.0f};
  Roots found;  // as if the finder had found only -2
  found.count = 3;
  found.re = {kRootNotFound, -2.0f, kRootNotFound};
  found.im = {kRootNotFound, 0.0f, kRootNotFound};
  const Roots done = completed(p, found);
  EXPECT_EQ(done.re[1], -2.0f);
  EXPECT_EQ(done.im[1], 0.0f);
  std::array<float, 2> rest = {done.re[0], done.re[2]};
  std::sort(rest.begin(), rest.end());
  EXPECT_NEAR(rest[0], -3.0f, 1e-5f);
  EXPECT_NEAR(rest[1], -1.0f, 1e-5f);
  EXPECT_EQ(done.im[0], 0.0f);
  EXPECT_EQ(done.im[2], 0.0f);
}

TEST(RootCompletion, AMarkerNothingResolvesStays) {
  Polynomial p;  // coefficients that are not finite give the solver no roots
  p.order = 2;
  p.c = {1.0f, std::numeric_limits<float>::infinity(), 1.0f};
  Roots found;
  found.count = 2;
  found.re = {kRootNotFound, kRootNotFound};
  found.im = {kRootNotFound, kRootNotFound};
  EXPECT_EQ(markers(completed(p, found)), 2);
}

}  // namespace
}  // namespace rl::problem
