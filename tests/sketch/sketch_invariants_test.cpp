// Facts that hold for every open loop, checked over many pseudo-random ones
// and over coefficient lists of extreme size.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "sketch/sketch_rules.h"

namespace rl::sketch {
namespace {

// Checks computeSketch against relations its own result must satisfy, without a second solver.
// Each test builds coefficient lists, highest power first. Two of the three pass the result to
// expectConsistent, which puts the reported gains back into D + K N by Horner evaluation. The sum
// of absolute terms at the same radius gives the scale for judging what is left over.
std::complex<double> valueAt(const std::vector<double>& p, std::complex<double> s) {
  std::complex<double> v = 0.0;
  for (double c : p) {
    v = v * s + c;
  }
  return v;
}

double sizeAt(const std::vector<double>& p, double r) {
  double v = 0.0;
  for (double c : p) {
    v = v * r + std::fabs(c);
  }
  return v;
}

void expectAngleRange(const std::vector<double>& angles) {
  for (double a : angles) {
    EXPECT_GT(a, -180.0);
    EXPECT_LE(a, 180.0);
  }
}

// The ASSERT leaves just this helper, so a bad status skips the checks below while the calling
// test goes on. num and den must be the lists r was computed from.
void expectConsistent(const std::vector<double>& num, const std::vector<double>& den,
                      const SketchRules& r) {
  ASSERT_EQ(r.status, SketchStatus::Ok);
  EXPECT_EQ(r.branches, std::max(r.numeratorOrder, r.denominatorOrder));
  EXPECT_EQ(static_cast<int>(r.zeros.size()), r.numeratorOrder);
  EXPECT_EQ(static_cast<int>(r.poles.size()), r.denominatorOrder);
  EXPECT_EQ(r.asymptotes.count, std::abs(r.denominatorOrder - r.numeratorOrder));
  EXPECT_EQ(static_cast<int>(r.asymptotes.anglesDeg.size()), r.asymptotes.count);
  expectAngleRange(r.asymptotes.anglesDeg);
  for (std::size_t i = 0; i < r.segments.size(); ++i) {
    EXPECT_LT(r.segments[i].from, r.segments[i].to);
    if (i > 0) {
      // Strictly less, because two segments that share an end point must already have been joined
      // into one.
      EXPECT_LT(r.segments[i - 1].to, r.segments[i].from);
    }
  }
  for (const BreakPoint& b : r.breakPoints) {
    EXPECT_GT(b.gain, 0.0);
    const double k = -valueAt(den, b.sigma).real() / valueAt(num, b.sigma).real();
    EXPECT_NEAR(b.gain, k, 1e-6 * k);
  }
  for (const AxisCrossing& c : r.crossings) {
    EXPECT_GE(c.omega, 0.0);
    EXPECT_GT(c.gain, 0.0);
    const std::complex<double> s(0.0, c.omega);
    const double residual = std::abs(valueAt(den, s) + c.gain * valueAt(num, s));
    // At a root large terms cancel, so rounding leaves a remainder in proportion to the terms, not
    // to their sum. A fixed bound would fail at high omega.
    EXPECT_LE(residual, 1e-6 * (sizeAt(den, c.omega) + c.gain * sizeAt(num, c.omega)));
  }
  for (const auto* list : {&r.departures, &r.arrivals}) {
    for (const RootAngle& a : *list) {
      EXPECT_NE(a.root.imag(), 0.0);
      if (a.defined) {
        EXPECT_EQ(static_cast<int>(a.anglesDeg.size()), a.multiplicity);
      }
      expectAngleRange(a.anglesDeg);
    }
  }
}

TEST(SketchInvariants, HoldForPseudoRandomOpenLoops) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> order(0, 12);
  std::uniform_real_distribution<double> coeff(-5.0, 5.0);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<double> num(static_cast<std::size_t>(order(rng) + 1));
    std::vector<double> den(static_cast<std::size_t>(order(rng) + 1));
    for (double& c : num) {
      c = coeff(rng);
    }
    for (double& c : den) {
      c = coeff(rng);
    }
    SCOPED_TRACE(trial);
    expectConsistent(num, den, computeSketch(num, den));
  }
}

TEST(SketchInvariants, HoldForTheLargestOrders) {
  std::mt19937 rng(777);
  std::uniform_real_distribution<double> coeff(0.5, 1.5);
  std::vector<double> num(kMaxSketchOrder + 1);
  std::vector<double> den(kMaxSketchOrder + 1);
  for (double& c : num) {
    c = coeff(rng);
  }
  for (double& c : den) {
    c = coeff(rng);
  }
  // Erasing from the front drops the 40 highest powers, which makes the orders differ by 40.
  // Coefficients of at least 0.5 keep the new leading one away from zero.
  num.erase(num.begin(), num.begin() + 40);
  const SketchRules r = computeSketch(num, den);
  EXPECT_EQ(r.asymptotes.count, 40);
  expectConsistent(num, den, r);
}

// Runs all 25 pairings, including each list over itself. 5e-324 is the smallest positive double,
// and a product such as 1e300 * 1e300 overflows. An infinite pole part would pass here, a NaN
// would not.
TEST(SketchInvariants, ExtremeCoefficientSizesDoNotBreakTheRules) {
  const std::vector<std::vector<double>> lists = {
      {1e300, 1e-300, 1.0}, {1e-300, 1.0, 1e300},         {1e150, 0.0, 0.0, 1e-150},
      {5e-324, 1.0},        {1.0, 0.0, 0.0, 0.0, 1e-200},
  };
  for (const auto& num : lists) {
    for (const auto& den : lists) {
      const SketchRules r = computeSketch(num, den);
      EXPECT_EQ(r.status, SketchStatus::Ok);
      EXPECT_EQ(static_cast<int>(r.poles.size()), r.denominatorOrder);
      for (std::complex<double> p : r.poles) {
        EXPECT_FALSE(std::isnan(p.real()) || std::isnan(p.imag()));
      }
    }
  }
}

}  // namespace
}  // namespace rl::sketch
