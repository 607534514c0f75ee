// The tracer on anchor systems whose loci are known in closed form, and the
// promises every trace keeps, checked on a table of systems.

#include "trace/locus_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "sketch/sketch_rules.h"
#include "trace/trace_parts.h"

namespace rl::trace {
namespace {

using Poly = std::vector<double>;

Poly times(const Poly& a, const Poly& b) {
  Poly c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

struct System {
  std::string name;
  Poly num;
  Poly den;
};

// 1/(s(s+1)(s+2)): breakaway at -0.4226 (K = 0.3849), crossing at j1.4142 (K = 6).
const System kThirdOrder{"ThirdOrder", {1.0}, {1.0, 3.0, 2.0, 0.0}};
// (s+2)/(s^2+2s+3): the complex part of the locus is the circle |s + 2| = sqrt(3).
const System kCircle{"Circle", {1.0, 2.0}, {1.0, 2.0, 3.0}};
// Zeros -1 +- 1.7321j, poles 0, -4, -6, -0.7 +- 0.71414j: branches pass close by
// one another, where a tracer that matches roots carelessly jumps.
const System kCloseBranches{
    "CloseBranches",
    {1.0, 2.0, 4.0},
    times(times({1.0, 0.0}, {1.0, 4.0}), times({1.0, 6.0}, {1.0, 1.4, 1.0}))};

std::vector<System> systems() {
  return {kThirdOrder,
          kCircle,
          kCloseBranches,
          {"DoublePoleAtOrigin", {1.0, 1.0}, {1.0, 9.0, 0.0, 0.0}},
          {"TriplePole", {1.0}, {1.0, 3.0, 3.0, 1.0}},
          {"Improper", {1.0, 3.0, 2.0}, {1.0, 0.0}},
          {"Biproper", {1.0, 1.0}, {1.0, 5.0}},
          {"CommonFactor", {1.0, 1.0}, times({1.0, 1.0}, {1.0, 3.0})},
          {"ComplexPolesOnly", {1.0}, {1.0, 2.0, 5.0}},
          {"NegativeLeadingRatio", {-1.0, 1.0}, {1.0, 3.0, 2.0}}};
}

bool insideRegion(const Trace& t, std::complex<double> s) {
  return std::abs(s - t.regionCentre) <= t.regionRadius;
}

// The vertex of the trace at exactly this gain, on every branch.
std::vector<std::complex<double>> rootsAtGain(const Trace& t, double gain) {
  std::vector<std::complex<double>> r;
  for (const Branch& b : t.branches)
    for (const Vertex& v : b)
      if (v.gain == gain) r.push_back(v.s);
  return r;
}

class EveryTrace : public ::testing::TestWithParam<System> {};

TEST_P(EveryTrace, BranchesShareIncreasingGainsFromTheOpenLoop) {
  const Trace t = traceLocus(GetParam().num, GetParam().den);
  ASSERT_EQ(t.status, TraceStatus::Ok);
  EXPECT_FALSE(t.capped);
  ASSERT_FALSE(t.branches.empty());
  const Branch& first = t.branches.front();
  if (GetParam().num.size() <= GetParam().den.size()) {
    EXPECT_EQ(first.front().gain, 0.0);
  }
  EXPECT_EQ(first.back().gain, t.finalGain);
  for (const Branch& b : t.branches) {
    ASSERT_EQ(b.size(), first.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
      EXPECT_EQ(b[i].gain, first[i].gain);
      if (i > 0) {
        EXPECT_GT(b[i].gain, b[i - 1].gain);
      }
    }
  }
}

TEST_P(EveryTrace, EveryVertexIsAClosedLoopPole) {
  const Trace t = traceLocus(GetParam().num, GetParam().den);
  for (const Branch& b : t.branches)
    for (const Vertex& v : b) {
      const Residual r = residualAt(t, v.gain, v.s);
      ASSERT_LE(r.value, 1e-11 * r.terms) << "K = " << v.gain << " s = " << v.s;
    }
}

TEST_P(EveryTrace, NoStepInsideTheRegionIsLongerThanTheBound) {
  const Trace t = traceLocus(GetParam().num, GetParam().den);
  ASSERT_GT(t.stepBound, 0.0);
  for (const Branch& b : t.branches)
    for (std::size_t i = 1; i < b.size(); ++i) {
      if (!insideRegion(t, b[i].s) && !insideRegion(t, b[i - 1].s)) continue;
      ASSERT_LE(std::abs(b[i].s - b[i - 1].s), t.stepBound) << "K = " << b[i].gain;
    }
}

TEST_P(EveryTrace, KeyGainsAreVertices) {
  const Trace t = traceLocus(GetParam().num, GetParam().den);
  for (double k : t.keyGains) {
    if (k > t.finalGain) continue;
    EXPECT_EQ(rootsAtGain(t, k).size(), t.branches.size()) << k;
  }
}

TEST_P(EveryTrace, EndsWithBranchesAtZerosOrOutsideTheRegion) {
  const Trace t = traceLocus(GetParam().num, GetParam().den);
  const std::size_t zeros = GetParam().num.size() - 1;
  std::size_t outside = 0;
  for (const Branch& b : t.branches)
    if (!insideRegion(t, b.back().s)) ++outside;
  EXPECT_EQ(outside, t.branches.size() - std::min(zeros, t.branches.size()));
}

INSTANTIATE_TEST_SUITE_P(Systems, EveryTrace, ::testing::ValuesIn(systems()),
                         [](const auto& info) { return info.param.name; });

TEST(ThirdOrder, CrossesTheImaginaryAxisAtGainSix) {
  const Trace t = traceLocus(kThirdOrder.num, kThirdOrder.den);
  const auto roots = rootsAtGain(t, 6.0);
  ASSERT_EQ(roots.size(), 3u);
  int onAxis = 0;
  for (const auto& s : roots)
    if (std::fabs(s.real()) < 1e-9 && std::fabs(std::fabs(s.imag()) - std::sqrt(2.0)) < 1e-9)
      ++onAxis;
  EXPECT_EQ(onAxis, 2);
}

TEST(ThirdOrder, BreaksAwayAtMinus0_4226WithGain0_3849) {
  const Trace t = traceLocus(kThirdOrder.num, kThirdOrder.den);
  const double sigma = -1.0 + 1.0 / std::sqrt(3.0);
  const double gain = -(sigma * (sigma + 1.0) * (sigma + 2.0));
  EXPECT_NEAR(gain, 0.3849, 1e-4);
  const auto roots = rootsAtGain(t, t.keyGains.front());
  EXPECT_NEAR(t.keyGains.front(), gain, 1e-12);
  int atBreak = 0;
  for (const auto& s : roots)
    if (std::abs(s - sigma) < 1e-6) ++atBreak;
  EXPECT_EQ(atBreak, 2);
}

TEST(Circle, EveryComplexVertexLiesOnTheCircle) {
  const Trace t = traceLocus(kCircle.num, kCircle.den);
  int complexVertices = 0;
  for (const Branch& b : t.branches)
    for (const Vertex& v : b) {
      if (v.s.imag() == 0.0) continue;
      ++complexVertices;
      ASSERT_NEAR(std::abs(v.s + 2.0), std::sqrt(3.0), 1e-6) << "K = " << v.gain;
    }
  EXPECT_GT(complexVertices, 20);
}

TEST(CloseBranches, BranchesStayApartWhereTheyPassEachOther) {
  const Trace t = traceLocus(kCloseBranches.num, kCloseBranches.den);
  ASSERT_EQ(t.branches.size(), 5u);
  // Each branch keeps to one side of the real axis or to the axis itself:
  // conjugate symmetry means a branch that changed sides would have swapped.
  for (const Branch& b : t.branches) {
    bool upper = false, lower = false;
    for (const Vertex& v : b) {
      upper = upper || v.s.imag() > 1e-9;
      lower = lower || v.s.imag() < -1e-9;
    }
    EXPECT_FALSE(upper && lower);
  }
}

TEST(PointOnBranch, LiesOnTheLocusBetweenVertices) {
  const Trace t = traceLocus(kCloseBranches.num, kCloseBranches.den);
  const Branch& b = t.branches[2];
  const double gain = (b[10].gain + b[11].gain) / 2.0;
  const auto s = pointOnBranch(t, 2, gain);
  ASSERT_TRUE(s.has_value());
  const Residual r = residualAt(t, gain, *s);
  EXPECT_LE(r.value, 1e-12 * r.terms);
  EXPECT_NEAR(gainAt(t, *s).real(), gain, 1e-9 * gain);
  EXPECT_FALSE(pointOnBranch(t, 2, -1.0).has_value());
  EXPECT_FALSE(pointOnBranch(t, 99, gain).has_value());
}

TEST(BadInput, GivesNoBranches) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(traceLocus(Poly{nan}, Poly{1.0, 1.0}).status, TraceStatus::NotAnalysable);
  EXPECT_EQ(traceLocus(Poly{0.0}, Poly{1.0, 1.0}).status, TraceStatus::NotAnalysable);
  EXPECT_EQ(traceLocus(Poly{1.0}, Poly{0.0}).status, TraceStatus::NotAnalysable);
  EXPECT_EQ(traceLocus(Poly{2.0}, Poly{3.0}).status, TraceStatus::NoBranches);
  EXPECT_TRUE(traceLocus(Poly{2.0}, Poly{3.0}).branches.empty());
}

}  // namespace
}  // namespace rl::trace

namespace rl::trace {
namespace {

TEST(WorkLimit, EndsTheTraceCappedWithWholeBranches) {
  TraceSettings s;
  s.stepWork = 1.0;  // the fewest steps any trace is allowed
  const Trace t = traceLocus(kCloseBranches.num, kCloseBranches.den, s);
  ASSERT_EQ(t.status, TraceStatus::Ok);
  EXPECT_TRUE(t.capped);
  EXPECT_TRUE(t.outOfWork);
  for (const Branch& b : t.branches) {
    EXPECT_EQ(b.size(), t.branches.front().size());
    EXPECT_EQ(b.back().gain, t.finalGain);
  }
  EXPECT_LE(t.branches.front().size(), 101u);
}

}  // namespace
}  // namespace rl::trace

namespace rl::trace {
namespace {

// The monic polynomial with these conjugate pairs as roots.
Poly fromPairs(const std::vector<std::complex<double>>& pairs) {
  Poly p{1.0};
  for (const auto& r : pairs) p = times(p, {1.0, -2.0 * r.real(), std::norm(r)});
  return p;
}

// Order 50: 25 pole pairs evenly on a line, which the double coefficients fix
// only for the first few (rounding alone moves the others by more than their
// spacing), five zero pairs, and imaginary-axis crossings up to K = 6.7e47.
System illConditioned() {
  std::vector<std::complex<double>> poles, zeros;
  for (int k = 1; k <= 25; ++k) poles.emplace_back(-0.5 - 0.1 * k, 0.2 * k);
  for (int k = 1; k <= 5; ++k) zeros.emplace_back(-1.0 - 0.2 * k, 0.3 * k + 0.1);
  return {"IllConditioned", fromPairs(zeros), fromPairs(poles)};
}

TEST(IllConditioned, PassesEveryKeyGainInsideTheRegionWithinItsWork) {
  const System sys = illConditioned();
  const Trace t = traceLocus(sys.num, sys.den);
  ASSERT_EQ(t.status, TraceStatus::Ok);
  EXPECT_FALSE(t.outOfWork);
  ASSERT_FALSE(t.keyGains.empty());
  EXPECT_GE(t.finalGain, t.keyGains.back());
  for (double k : t.keyGains) EXPECT_EQ(rootsAtGain(t, k).size(), t.branches.size()) << k;
}

TEST(IllConditioned, HoldsEveryRootItCanPlaceToTheStepBound) {
  const System sys = illConditioned();
  const Trace t = traceLocus(sys.num, sys.den);
  ASSERT_FALSE(t.branches.empty());
  const std::size_t vertices = t.branches.front().size();
  std::vector<std::vector<double>> reach;
  for (std::size_t i = 0; i < vertices; ++i) {
    const std::vector<double> c = closedLoop(t.num, t.den, t.branches.front()[i].gain);
    reach.push_back(roundingReach(c, rootsAtGain(t, t.branches.front()[i].gain)));
  }
  std::size_t held = 0;
  for (std::size_t b = 0; b < t.branches.size(); ++b)
    for (std::size_t i = 1; i < vertices; ++i) {
      const Vertex& from = t.branches[b][i - 1];
      const Vertex& to = t.branches[b][i];
      if (!insideRegion(t, from.s) && !insideRegion(t, to.s)) continue;
      const double placed = 0.1 * t.stepBound;
      if (reach[i - 1][b] > placed || reach[i][b] > placed) continue;
      ++held;
      ASSERT_LE(std::abs(to.s - from.s), t.stepBound) << "branch " << b << " K = " << to.gain;
      const Residual r = residualAt(t, to.gain, to.s);
      ASSERT_LE(r.value, 1e-11 * r.terms) << "branch " << b << " K = " << to.gain;
    }
  EXPECT_GT(held, vertices);
}

}  // namespace
}  // namespace rl::trace

namespace rl::trace {
namespace {

// s^n + 1: n poles evenly around the unit circle, which double coefficients
// fix well; with two zeros at -1 +- j inside the circle.
Poly circle(int n) {
  Poly p(static_cast<std::size_t>(n) + 1, 0.0);
  p.front() = 1.0;
  p.back() = 1.0;
  return p;
}

// Branches bound for infinity leave the region only at a gain many decades
// above the gain scale at a high order: the trace still ends where its rule
// says, every branch at its zero or out of the region, each key gain a vertex.
TEST(HighOrder, IsTracedToItsEnd) {
  for (int n : {50, 100}) {
    for (const Poly& num : {Poly{1.0}, Poly{1.0, 2.0, 2.0}}) {
      const Trace t = traceLocus(num, circle(n));
      ASSERT_EQ(t.status, TraceStatus::Ok) << n;
      EXPECT_FALSE(t.capped) << "order " << n << " stopped at K = " << t.finalGain;
      std::size_t atZeros = 0;
      for (const Branch& b : t.branches) {
        const std::complex<double> end = b.back().s;
        if (std::abs(end - std::complex<double>(-1.0, 1.0)) <= t.zeroReach ||
            std::abs(end - std::complex<double>(-1.0, -1.0)) <= t.zeroReach)
          ++atZeros;
        else
          EXPECT_FALSE(insideRegion(t, end)) << "order " << n << " ends at " << end;
      }
      EXPECT_EQ(atZeros, num.size() - 1) << n;
      for (double k : t.keyGains) {
        if (k > t.finalGain) continue;
        EXPECT_EQ(rootsAtGain(t, k).size(), t.branches.size()) << k;
      }
    }
  }
}

}  // namespace
}  // namespace rl::trace

namespace rl::trace {
namespace {

// Fourteen real poles typed as roots, no zeros: poles clustered between -9.1
// and -4.5 that double coefficients place only to about 1e-2, so that a
// rounding reach there spans several of them. Each break point is the
// meeting of two branches, and only those two are put on it: roots of other
// branches put there as well would leave those branches stacked on the
// point, and the next break point without a vertex on it.
TEST(ClusteredRealPoles, PutTwoBranchesOnEachBreakPoint) {
  const std::vector<double> poles = {-6.755834, -6.195048, -5.221210, -4.742163, -8.252211,
                                     -3.085699, -5.645787, -8.285318, -5.447468, -9.103835,
                                     -5.525130, -2.628198, -5.205042, -4.547213};
  std::vector<long double> product{1.0L};
  std::vector<double> typed;
  for (double p : poles) {
    typed.push_back(static_cast<float>(p));
    std::vector<long double> next(product.size() + 1, 0.0L);
    for (std::size_t i = 0; i < product.size(); ++i) {
      next[i] += product[i];
      next[i + 1] -= product[i] * static_cast<long double>(typed.back());
    }
    product = next;
  }
  const double lead = static_cast<float>(5.957976);
  const sketch::OpenLoopFactor num = sketch::OpenLoopFactor::fromRoots(lead, {}, {});
  const sketch::OpenLoopFactor den = sketch::OpenLoopFactor::fromRoots(1.0, typed, {});
  const sketch::SketchRules rules = sketch::computeSketch(std::span(&num, 1), std::span(&den, 1));
  ASSERT_EQ(rules.status, sketch::SketchStatus::Ok);
  const std::vector<KeyEvent> events = keyEventsOf(rules);
  TraceSettings settings;
  settings.coefficientError = 0x1p-53;
  const Trace t = traceLocus(Poly{lead}, Poly(product.begin(), product.end()), settings, events);
  ASSERT_EQ(t.status, TraceStatus::Ok);
  std::size_t breakPoints = 0;
  for (const sketch::BreakPoint& b : rules.breakPoints) {
    if (b.gain > t.finalGain) continue;
    ++breakPoints;
    int on = 0;
    for (const std::complex<double>& s : rootsAtGain(t, b.gain))
      if (s == std::complex<double>(b.sigma, 0.0)) ++on;
    EXPECT_EQ(on, 2) << "sigma " << b.sigma << " K " << b.gain;
  }
  EXPECT_GE(breakPoints, 5u);
}

}  // namespace
}  // namespace rl::trace
