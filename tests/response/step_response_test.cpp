/*
 * Checks computed step responses and the figures read from them against references worked out
 * separately. Stable transfer functions with a known closed form are compared sample by sample,
 * and their rise and settling times against a scan of that form; loops given by G, H and a gain go
 * through the closed-loop transfer first. Unstable, marginal, improper and undefined cases must
 * carry a name and no figures. For some stable loops an adaptive integrator steps an observable
 * companion form to the response's own sample times.
 */
#include "response/step_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/order_ten.h"
#include "support/problem_setup.h"

namespace rl::response {
namespace {

using Curve = std::function<double(double)>;

const double kPi = std::acos(-1.0);

// The time in [lo, hi] where a closed form passes `level`, by bisection;
// f(lo) and f(hi) lie on either side.
double crossing(const Curve& f, double level, double lo, double hi) {
  // The side of lo is noted once, so the same halving serves rising and falling curves: a midpoint
  // on lo's side replaces lo, any other replaces hi.
  const bool lowBelow = f(lo) < level;
  // For a bracket one scan step wide, 200 halvings go well past the spacing of doubles, so no
  // tolerance is needed; the surplus ones change nothing.
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    ((f(mid) < level) == lowBelow ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The closed form's 10-90 % rise and 2 % settling time, from a fine scan
// refined by bisection.
struct Expected {
  double rise, settling;
};
Expected expectedTimes(const Curve& f, double finalValue, double span) {
  // The step only has to bracket a crossing, since bisection gives the accuracy; two crossings
  // inside one step would go unnoticed.
  const double step = span / 200000.0;
  // -1 marks a level not yet reached, so only the first passage of 10 % and of 90 % counts, and a
  // later swing back does not move them.
  double t10 = -1, t90 = -1, settle = 0;
  for (double t = step; t <= span; t += step) {
    if (t10 < 0 && f(t) / finalValue >= 0.1) t10 = crossing(f, 0.1 * finalValue, t - step, t);
    if (t90 < 0 && f(t) / finalValue >= 0.9) t90 = crossing(f, 0.9 * finalValue, t - step, t);
    const bool out = std::abs(f(t) / finalValue - 1.0) > 0.02;
    const bool wasOut = std::abs(f(t - step) / finalValue - 1.0) > 0.02;
    // Each return into the band overwrites the time before it, so for a ringing response the last
    // entry stands.
    if (wasOut && !out) {
      const Curve band = [&](double x) { return std::abs(f(x) / finalValue - 1.0); };
      settle = crossing(band, 0.02, t - step, t);
    }
  }
  return {t90 - t10, settle};
}

// A failed ASSERT leaves only this function, at the first bad sample; the calling test goes on
// with its own checks.
void expectSamplesFollow(const StepResponse& r, const Curve& f, double tolerance) {
  ASSERT_EQ(r.time.size(), r.value.size());
  ASSERT_FALSE(r.time.empty());
  for (std::size_t k = 0; k < r.time.size(); ++k) {
    ASSERT_NEAR(r.value[k], f(r.time[k]), tolerance) << "t = " << r.time[k];
  }
}

struct ClosedForm {
  std::string name;
  Rational t;
  Curve y;
  double finalValue;
  double overshootPercent;  // 0 without overshoot
  double peakTime;          // < 0 when there is none
};

// Unit step response of wn^2 / (s^2 + 2 zeta wn s + wn^2) for zeta from 0 to 1; above 1 the square
// root has no real value. The parameters are captured by value because the curve outlives the
// call.
Curve secondOrder(double zeta, double wn) {
  return [=](double t) {
    // The general form divides by sqrt(1 - zeta^2), which is zero here, so the double pole has its
    // own formula.
    if (zeta == 1.0) return 1.0 - std::exp(-wn * t) * (1.0 + wn * t);
    const double wd = wn * std::sqrt(1.0 - zeta * zeta);
    return 1.0 - std::exp(-zeta * wn * t) *
                     (std::cos(wd * t) + zeta / std::sqrt(1.0 - zeta * zeta) * std::sin(wd * t));
  };
}

// The peak comes after half a damped period and tops 1 by exp(-pi zeta / root). For zeta 0.5 and
// wn 10, root is 0.866, the peak time 0.363 s and the overshoot 16.3 %. Needs zeta below 1, or
// root is zero.
ClosedForm underdamped(double zeta, double wn) {
  const double root = std::sqrt(1.0 - zeta * zeta);
  return {"zeta " + std::to_string(zeta), {{wn * wn}, {1.0, 2.0 * zeta * wn, wn * wn}},
          secondOrder(zeta, wn), 1.0, 100.0 * std::exp(-kPi * zeta / root), kPi / (wn * root)};
}

std::vector<ClosedForm> closedForms() {
  return {
      {"first order", {{2.0}, {1.0, 2.0}}, [](double t) { return 1.0 - std::exp(-2.0 * t); }, 1.0,
       0.0, -1.0},
      underdamped(0.05, 3.0),
      underdamped(0.2, 1.0),
      underdamped(0.5, 10.0),
      underdamped(0.707, 0.5),
      {"zeta 1", {{4.0}, {1.0, 4.0, 4.0}}, secondOrder(1.0, 2.0), 1.0, 0.0, -1.0},
      // 6(s+1)/((s+2)(s+3)): 1 + 3e^-2t - 4e^-3t, peak 1.25 at ln 2.
      {"left zero", {{6.0, 6.0}, {1.0, 5.0, 6.0}},
       [](double t) { return 1.0 + 3.0 * std::exp(-2.0 * t) - 4.0 * std::exp(-3.0 * t); }, 1.0,
       25.0, std::log(2.0)},
      // 6(1-s)/((s+2)(s+3)): 1 - 9e^-2t + 8e^-3t, down to -0.6875 first.
      {"right zero", {{-6.0, 6.0}, {1.0, 5.0, 6.0}},
       [](double t) { return 1.0 - 9.0 * std::exp(-2.0 * t) + 8.0 * std::exp(-3.0 * t); }, 1.0,
       0.0, -1.0},
      // 1/(s+1)^4.
      {"fourfold pole", {{1.0}, {1.0, 4.0, 6.0, 4.0, 1.0}},
       [](double t) { return 1.0 - std::exp(-t) * (1.0 + t + t * t / 2.0 + t * t * t / 6.0); },
       1.0, 0.0, -1.0},
      // 27(s+1)/(s+3)^3: 1 - e^-3t (1 + 3t - 9t^2), peak 1 + 5e^-3 at t = 1.
      {"triple pole", {{27.0, 27.0}, {1.0, 9.0, 27.0, 27.0}},
       [](double t) { return 1.0 - std::exp(-3.0 * t) * (1.0 + 3.0 * t - 9.0 * t * t); }, 1.0,
       500.0 * std::exp(-3.0), 1.0},
      // 3/(s^2+3s+... ) with a steady-state error: 2/(s+3) settles at 2/3.
      {"static error", {{2.0}, {1.0, 3.0}},
       [](double t) { return 2.0 / 3.0 * (1.0 - std::exp(-3.0 * t)); }, 2.0 / 3.0, 0.0, -1.0},
      // Poles a thousand times apart each way: 1/((1000s+1)(0.001s+1)).
      {"stiff", {{1.0}, {1.0, 1000.001, 1.0}},
       [](double t) {
         // The poles are at -a and -b: a b = 1 and a + b = 1000.001 are the denominator's last two
         // coefficients. At t = 0 the quotient below is 1, so the curve starts from 0.
         const double a = 1e-3, b = 1e3;
         return 1.0 - (b * std::exp(-a * t) - a * std::exp(-b * t)) / (b - a);
       },
       1.0, 0.0, -1.0},
  };
}

class ClosedFormTest : public ::testing::TestWithParam<ClosedForm> {};

TEST_P(ClosedFormTest, SamplesAndFiguresMatchTheClosedForm) {
  const ClosedForm& c = GetParam();
  const StepResponse r = stepResponseOf(c.t);
  ASSERT_EQ(r.kind, ResponseKind::kComputed);
  ASSERT_EQ(r.stability, Stability::kStable);
  ASSERT_TRUE(r.figures.has_value());
  const StepFigures& f = *r.figures;
  expectSamplesFollow(r, c.y, 1e-9);
  EXPECT_NEAR(f.finalValue, c.finalValue, 1e-12);
  EXPECT_NEAR(f.steadyStateError, 1.0 - c.finalValue, 1e-12);
  // A response without overshoot still reports a value, 0, while its peak time is left empty; the
  // two are not present or absent together.
  ASSERT_TRUE(f.overshootPercent.has_value());
  EXPECT_NEAR(*f.overshootPercent, c.overshootPercent, 1e-7);
  if (c.peakTime < 0) {
    EXPECT_FALSE(f.peakTime.has_value());
  } else {
    ASSERT_TRUE(f.peakTime.has_value());
    EXPECT_NEAR(*f.peakTime, c.peakTime, 1e-7 * c.peakTime);
  }
  // The scan runs over the span the response chose, so it finds the true settling time only if
  // that span reaches it; the last check asks for samples beyond the reported one.
  const Expected e = expectedTimes(c.y, c.finalValue, r.time.back());
  ASSERT_TRUE(f.riseTime && f.settlingTime);
  EXPECT_NEAR(*f.riseTime, e.rise, 1e-7 * e.rise);
  EXPECT_NEAR(*f.settlingTime, e.settling, 1e-7 * e.settling);
  EXPECT_GT(r.time.back(), *f.settlingTime);
}

INSTANTIATE_TEST_SUITE_P(Responses, ClosedFormTest, ::testing::ValuesIn(closedForms()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "zeta
                           // 0.050000" becomes zeta_0_050000. Names must still differ from each
                           // other after this.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(StepResponseTest, RightHalfPlaneZeroUndershootsFirst) {
  const StepResponse r = stepResponseOf({{-6.0, 6.0}, {1.0, 5.0, 6.0}});
  double lowest = 0;
  // With x = e^-t the curve is 1 - 9x^2 + 8x^3, lowest at x = 3/4. Its second derivative in t is
  // about 10 there, so a sample within 1.4 ms of the minimum is close enough for the tolerance
  // below.
  for (double v : r.value) lowest = std::min(lowest, v);
  EXPECT_NEAR(lowest, -0.6875, 1e-5);  // at t = ln(4/3), between samples
}


// Given the trial loop G = (s+1)/(s^2 (s+9)) with unity feedback, the figures
// should be the response's own, not those of a dominant pair.
struct TrialCase {
  double gain, overshootPercent, peakTime, settlingTime;  // peakTime, settlingTime < 0: unchecked
};

class TrialLoopTest : public ::testing::TestWithParam<TrialCase> {};

TEST_P(TrialLoopTest, GivesTheTrueOvershootPeakAndSettling) {
  const TrialCase& c = GetParam();
  const Loop loop{testing::poly({1, 1}), testing::poly({1, 9, 0, 0}), testing::poly({1}),
                  testing::poly({1})};
  const StepResponse r = stepResponse(loop, c.gain);
  EXPECT_EQ(r.gain, c.gain);
  ASSERT_TRUE(r.figures.has_value());
  // The tolerance is in percentage points, in step with expected values given to two decimals.
  EXPECT_NEAR(*r.figures->overshootPercent, c.overshootPercent, 0.01);
  if (c.peakTime >= 0) {
    EXPECT_NEAR(*r.figures->peakTime, c.peakTime, 0.001);
  }
  if (c.settlingTime >= 0) {
    EXPECT_NEAR(*r.figures->settlingTime, c.settlingTime, 0.001);
  }
}

// At K = 27 the denominator is s^3 + 9s^2 + 27s + 27 = (s+3)^3, the triple pole of the closed
// forms, so the overshoot is 500 e^-3 = 24.89 % at t = 1.
INSTANTIATE_TEST_SUITE_P(Gains, TrialLoopTest,
                         ::testing::Values(TrialCase{18.43, 27.61, -1, -1},
                                           TrialCase{27.0, 24.89, 1.000, 2.630}));

TEST(StepResponseTest, TypeZeroLoopKeepsItsSteadyStateError) {
  // G = 4/((s+1)(s+2)), unity: T = 4/(s^2+3s+6) settles at 2/3.
  const Loop loop{testing::poly({4}), testing::poly({1, 3, 2}), testing::poly({1}),
                  testing::poly({1})};
  const StepResponse r = stepResponse(loop, 1.0);
  ASSERT_TRUE(r.figures.has_value());
  EXPECT_NEAR(r.figures->finalValue, 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(r.figures->steadyStateError, 1.0 / 3.0, 1e-15);
  // T is 2/3 of the standard form with wn^2 = 6 and 2 zeta wn = 3, so zeta is about 0.61 and the
  // unit curve only needs scaling.
  const double wn = std::sqrt(6.0), zeta = 3.0 / (2.0 * wn);
  const Curve y = secondOrder(zeta, wn);
  expectSamplesFollow(r, [&](double t) { return 2.0 / 3.0 * y(t); }, 1e-9);
}

TEST(StepResponseTest, FeedbackDynamicsEnterTheNumerator) {
  // G = 2/(s+1), H = 1/(s+3): T = 2(s+3)/((s+1)(s+3)+2) = 2(s+3)/(s^2+4s+5).
  const Loop loop{testing::poly({2}), testing::poly({1, 1}), testing::poly({1}),
                  testing::poly({1, 3})};
  const Rational t = closedLoopTransfer(loop, 1.0);
  EXPECT_EQ(t.num, (std::vector<double>{2, 6}));
  EXPECT_EQ(t.den, (std::vector<double>{1, 4, 5}));
  // The final value is T(0), above 1 because H(0) is only 1/3: 2 / (1 + 2/3) = 6/5.
  EXPECT_NEAR(stepResponse(loop, 1.0).figures->finalValue, 6.0 / 5.0, 1e-15);
}

TEST(StepResponseTest, NearlyRepeatedPolesNeedNoGuard) {
  // Poles at -1 and -1 - 1e-7: the response is that of the double pole to
  // within 1e-7 t e^-t.
  const double a = 1.0, b = 1.0 + 1e-7;
  const StepResponse r = stepResponseOf({{a * b}, {1.0, a + b, a * b}});
  expectSamplesFollow(r, secondOrder(1.0, 1.0), 1e-7);
  ASSERT_TRUE(r.figures.has_value());
  // Two real poles without a zero give a curve that climbs to 1 and never passes it, so a peak
  // reported here could come only from rounding.
  EXPECT_FALSE(r.figures->peakTime.has_value());
}

TEST(StepResponseTest, ZeroBesideASlowPoleIsShownOverItsOwnSettling) {
  // A pole at -0.01 all but cancelled by a zero at -0.0101 beside the pole
  // at -1: the response settles in about 4 s, not in the 800 s of the slow
  // pole's time constants.
  const StepResponse r = stepResponseOf({{1.0 / 1.01, 0.01}, {1.0, 1.01, 0.01}});
  ASSERT_TRUE(r.figures && r.figures->settlingTime);
  // The slow term starts at about 1 % of the final value, inside the 2 % band, so settling waits
  // only for the fast term to fall to about 1 % as well, a little after 4.5 s.
  EXPECT_LT(*r.figures->settlingTime, 5.0);
  EXPECT_LT(r.time.back(), 20.0);
  const Curve y = [](double t) {
    // Residues of T/s at 0, -1 and -0.01.
    const double c1 = (1.0 / 1.01) * (-1.0 + 0.0101) / (-1.0 * (-1.0 + 0.01));
    // The near cancellation shows in this residue: 0.0001 / 1.01 over -0.0099 is about -0.01,
    // against about -0.99 for the fast pole.
    const double c2 = (1.0 / 1.01) * (-0.01 + 0.0101) / (-0.01 * (-0.01 + 1.0));
    return 1.0 + c1 * std::exp(-t) + c2 * std::exp(-0.01 * t);
  };
  expectSamplesFollow(r, y, 1e-9);
}

TEST(StepResponseTest, ZeroFinalValueHasNoRelativeFigures) {
  // s/(s+1)^2 rises and returns to zero.
  const StepResponse r = stepResponseOf({{1.0, 0.0}, {1.0, 2.0, 1.0}});
  ASSERT_TRUE(r.figures.has_value());
  EXPECT_EQ(r.figures->finalValue, 0.0);
  // These four are measured relative to the final value, which is zero here, so they are left
  // empty although the loop is stable and the other figures exist.
  EXPECT_FALSE(r.figures->overshootPercent || r.figures->peakTime || r.figures->riseTime ||
               r.figures->settlingTime);
  expectSamplesFollow(r, [](double t) { return t * std::exp(-t); }, 1e-12);
}

TEST(StepResponseTest, BiproperLoopJumpsAtTheStep) {
  // (2s+1)/(s+1): 2 at once, then down to 1 as 1 + e^-t.
  const StepResponse r = stepResponseOf({{2.0, 1.0}, {1.0, 1.0}});
  ASSERT_TRUE(r.figures.has_value());
  EXPECT_EQ(r.value.front(), 2.0);
  // The largest value is the very first one, so the peak time is present and zero, which is not
  // the same as having no peak.
  EXPECT_EQ(*r.figures->peakTime, 0.0);
  EXPECT_NEAR(*r.figures->overshootPercent, 100.0, 1e-12);
  // The excess e^-t falls to 0.02 at t = ln 50, about 3.91 s.
  EXPECT_NEAR(*r.figures->settlingTime, std::log(50.0), 1e-9);
  expectSamplesFollow(r, [](double t) { return 1.0 + std::exp(-t); }, 1e-12);
}

struct NoFiguresCase {
  std::string name;
  Rational t;
  ResponseKind kind;
  const char* word;
  Curve y;  // null: no samples
};

class NoFiguresTest : public ::testing::TestWithParam<NoFiguresCase> {};

TEST_P(NoFiguresTest, IsNamedAndHasNoFigures) {
  const NoFiguresCase& c = GetParam();
  const StepResponse r = stepResponseOf(c.t);
  EXPECT_EQ(r.kind, c.kind);
  // The word covers more than stability: for a response that could not be computed it names the
  // kind instead.
  EXPECT_STREQ(stabilityWord(r), c.word);
  EXPECT_FALSE(r.figures.has_value());
  if (c.y) {
    // Growing responses reach large values, so the tolerance scales with the last sample once that
    // exceeds 1 in size.
    expectSamplesFollow(r, c.y, 1e-9 * std::max(1.0, std::abs(r.value.back())));
  } else {
    EXPECT_TRUE(r.value.empty());
  }
}

// The repeated pair and the double integrator have no pole to the right of the axis, yet t sin t
// and t^2 grow without bound, hence "unstable"; a single integrator or pair is "marginal". An
// empty denominator and a NaN coefficient both end as "undefined", without samples.
INSTANTIATE_TEST_SUITE_P(
    Loops, NoFiguresTest,
    ::testing::Values(
        NoFiguresCase{"rhp_pole", {{1.0}, {1.0, -0.5}}, ResponseKind::kComputed, "unstable",
                      [](double t) { return 2.0 * (std::exp(0.5 * t) - 1.0); }},
        NoFiguresCase{"undamped_pair", {{4.0}, {1.0, 0.0, 4.0}}, ResponseKind::kComputed,
                      "marginal", [](double t) { return 1.0 - std::cos(2.0 * t); }},
        NoFiguresCase{"integrator", {{1.0}, {1.0, 1.0, 0.0}}, ResponseKind::kComputed,
                      "marginal", [](double t) { return t - 1.0 + std::exp(-t); }},
        NoFiguresCase{"repeated_pair", {{1.0}, {1.0, 0.0, 2.0, 0.0, 1.0}},
                      ResponseKind::kComputed, "unstable",
                      [](double t) { return 1.0 - std::cos(t) - 0.5 * t * std::sin(t); }},
        NoFiguresCase{"double_integrator", {{1.0}, {1.0, 0.0, 0.0}}, ResponseKind::kComputed,
                      "unstable", [](double t) { return 0.5 * t * t; }},
        NoFiguresCase{"improper", {{1.0, 0.0, 0.0}, {1.0, 1.0}}, ResponseKind::kImproper,
                      "improper", nullptr},
        NoFiguresCase{"no_denominator", {{1.0}, {}}, ResponseKind::kUndefined, "undefined",
                      nullptr},
        NoFiguresCase{"not_finite", {{1.0}, {1.0, NAN}}, ResponseKind::kUndefined,
                      "undefined", nullptr}),
    [](const auto& info) { return info.param.name; });

TEST(StepResponseTest, GainThatMovesAPoleOntoTheAxisIsMarginal) {
  // 1/(s(s+1)(s+2)) at K = 6: (s+3)(s^2+2), poles at +-j sqrt 2.
  const Loop loop{testing::poly({1}), testing::poly({1, 3, 2, 0}), testing::poly({1}),
                  testing::poly({1})};
  EXPECT_EQ(stepResponse(loop, 6.0).stability, Stability::kMarginal);
  // The denominator s^3 + 3s^2 + 2s + K has all its roots on the left just while 0 < K < 3 x 2, so
  // 5.9 and 6.1 lie on either side of the limit.
  EXPECT_EQ(stepResponse(loop, 5.9).stability, Stability::kStable);
  EXPECT_EQ(stepResponse(loop, 6.1).stability, Stability::kUnstable);
}

TEST(StepResponseTest, LoopWithMoreZerosThanPolesIsImproper) {
  // G = s, H = 1/s^2: T = K s^3 / (s^2 + K s).
  const Loop loop{testing::poly({1, 0}), testing::poly({1}), testing::poly({1}),
                  testing::poly({1, 0, 0})};
  // The open loop GH = 1/s is proper; it is the closed loop's own orders, 3 over 2, that decide.
  EXPECT_EQ(stepResponse(loop, 2.0).kind, ResponseKind::kImproper);
}


// Against an integration of the same transfer function that shares nothing
// with the response's method: the observable companion form, stepped by an
// adaptive Dormand-Prince 5(4) method at a tight tolerance.

using Vector = std::vector<double>;

// x' = f(x) for the observable companion form of num/den with a unit input;
// y = x[0] + d. Coefficients highest first, den monic after division.
struct Observable {
  std::vector<double> a, b;  // a[k], b[k]: coefficients of s^(n-1-k) after the lead
  double d = 0.0;
  // Needs a denominator with a nonzero lead and a numerator no longer than it. For (2s+1)/(s+1), d
  // = 2, a = {1} and b = {1 - 2 x 1} = {-1}: x goes from 0 to -1, and y = x + 2 from 2 to 1.
  explicit Observable(const Rational& t) {
    const std::size_t n = t.den.size() - 1;
    std::vector<double> num(n + 1, 0.0);
    // A shorter numerator is lined up at its constant term, leaving zeros in front: {2} over a
    // second-order denominator becomes {0, 0, 2}.
    for (std::size_t i = 0; i < t.num.size(); ++i) num[n + 1 - t.num.size() + i] = t.num[i] / t.den[0];
    d = num[0];
    for (std::size_t k = 1; k <= n; ++k) {
      a.push_back(t.den[k] / t.den[0]);
      b.push_back(num[k] - d * t.den[k] / t.den[0]);
    }
  }
  Vector derivative(const Vector& x) const {
    const std::size_t n = a.size();
    Vector dx(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Each state is driven by the first one and by its successor; the last has no successor. The
      // unit input is why b[i] stands alone.
      dx[i] = -a[i] * x[0] + b[i] + (i + 1 < n ? x[i + 1] : 0.0);
    }
    return dx;
  }
};

// Returns x + h times the weighted sum of the slopes. It works on a copy, so x stays as it was for
// the other stages and for a repeat of the step. The slopes are passed by address and must be
// alive during the call.
Vector plus(const Vector& x, double h, const std::vector<std::pair<double, const Vector*>>& ks) {
  Vector r = x;
  for (const auto& [c, k] : ks) {
    for (std::size_t i = 0; i < r.size(); ++i) r[i] += h * c * (*k)[i];
  }
  return r;
}

// y at each time of `times` (increasing, from 0).
std::vector<double> integrate(const Observable& sys, const std::vector<double>& times) {
  Vector x(sys.a.size(), 0.0);
  std::vector<double> y;
  // The step size carries over from one sample time to the next; the tiny start is enlarged by the
  // step control, at most fivefold per step.
  double t = 0.0, h = 1e-6;
  for (double target : times) {
    while (t < target) {
      // The step is cut so that it ends at the sample time instead of passing it, and no
      // interpolation is needed.
      const double step = std::min(h, target - t);
      // The input is constant after t = 0, so the slopes depend on the state alone and the stages
      // need no times of their own.
      const Vector k1 = sys.derivative(x);
      const Vector k2 = sys.derivative(plus(x, step, {{1.0 / 5, &k1}}));
      const Vector k3 = sys.derivative(plus(x, step, {{3.0 / 40, &k1}, {9.0 / 40, &k2}}));
      const Vector k4 =
          sys.derivative(plus(x, step, {{44.0 / 45, &k1}, {-56.0 / 15, &k2}, {32.0 / 9, &k3}}));
      const Vector k5 = sys.derivative(plus(
          x, step,
          {{19372.0 / 6561, &k1}, {-25360.0 / 2187, &k2}, {64448.0 / 6561, &k3}, {-212.0 / 729, &k4}}));
      const Vector k6 = sys.derivative(plus(x, step,
                                            {{9017.0 / 3168, &k1},
                                             {-355.0 / 33, &k2},
                                             {46732.0 / 5247, &k3},
                                             {49.0 / 176, &k4},
                                             {-5103.0 / 18656, &k5}}));
      // The fifth-order result, which is the one kept. The second slope has weight zero in it and
      // is left out.
      const Vector x5 = plus(x, step,
                             {{35.0 / 384, &k1},
                              {500.0 / 1113, &k3},
                              {125.0 / 192, &k4},
                              {-2187.0 / 6784, &k5},
                              {11.0 / 84, &k6}});
      const Vector k7 = sys.derivative(x5);
      // The fourth-order result from the same slopes plus the one at x5. It serves only to
      // estimate the error of the step.
      const Vector x4 = plus(x, step,
                             {{5179.0 / 57600, &k1},
                              {7571.0 / 16695, &k3},
                              {393.0 / 640, &k4},
                              {-92097.0 / 339200, &k5},
                              {187.0 / 2100, &k6},
                              {1.0 / 40, &k7}});
      double error = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        // The worst component decides, in units of its own allowance; the absolute part keeps the
        // divisor above zero for a state that is still at 0.
        error = std::max(error, std::abs(x5[i] - x4[i]) / (1e-13 + 1e-11 * std::abs(x5[i])));
      }
      // A step over its allowance leaves x and t untouched, and the loop tries again from the same
      // point with the smaller h set below.
      if (error <= 1.0) {
        x = x5;
        t += step;
      }
      // The error goes as the fifth power of the step, hence the exponent -0.2: an error of 32
      // gives 0.9 x 0.5 = 0.45 of the step. The floor of 1e-10 keeps a zero error from giving an
      // infinite factor, and the clamp limits the change in either direction to five times.
      h = step * std::clamp(0.9 * std::pow(std::max(error, 1e-10), -0.2), 0.2, 5.0);
    }
    // For a sample at t = 0 no step is taken and this is d, the value just after the input jumps.
    y.push_back(x[0] + sys.d);
  }
  return y;
}

struct IntegrationCase {
  std::string name;
  Rational t;
};

class IndependentIntegrationTest : public ::testing::TestWithParam<IntegrationCase> {};

TEST_P(IndependentIntegrationTest, AgreesWithinAMillionthOfTheFinalValue) {
  const Rational& t = GetParam().t;
  const StepResponse r = stepResponseOf(t);
  ASSERT_TRUE(r.figures.has_value());
  const std::vector<double> y = integrate(Observable(t), r.time);
  // Relative to the final value, so each case needs one that is not zero, or the two methods would
  // have to agree exactly.
  const double tolerance = 1e-6 * std::abs(r.figures->finalValue);
  for (std::size_t k = 0; k < y.size(); ++k) {
    ASSERT_NEAR(r.value[k], y[k], tolerance) << "t = " << r.time[k];
  }
}

Rational trialAt(double gain) {
  const Loop loop{testing::poly({1, 1}), testing::poly({1, 9, 0, 0}), testing::poly({1}),
                  testing::poly({1})};
  return closedLoopTransfer(loop, gain);
}

// The whole open loop is put in G with H = 1, so its zeros are also those of the closed loop.
Rational orderTenAt(double gain) {
  const testing::OpenLoop gh = testing::orderTenOpenLoop();
  return closedLoopTransfer({gh.num, gh.den, testing::poly({1}), testing::poly({1})}, gain);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, IndependentIntegrationTest,
    ::testing::Values(IntegrationCase{"trial_18_43", trialAt(18.43)},
                      IntegrationCase{"trial_27", trialAt(27.0)},
                      IntegrationCase{"order_ten", orderTenAt(20.0)},
                      // (s^2 + 0.2s + 4.01)(s + 0.5) over (s+1)(s+3)(s^2+0.4s+4.04)(s+0.3):
                      // complex zeros beside complex poles.
                      IntegrationCase{"zeros_by_poles",
                                      {{1.0, 0.7, 4.11, 2.005},
                                       {1.0, 4.7, 9.96, 19.952, 17.328, 3.636}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace rl::response
