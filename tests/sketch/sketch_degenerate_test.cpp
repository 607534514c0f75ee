// The sketching rules on inputs outside the textbook pattern: invalid
// coefficients, improper and negative-ratio open loops, repeated and
// cancelling roots, loci along the imaginary axis, and the damping helper.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "sketch/sketch_rules.h"

namespace rl::sketch {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

void expectSegments(const std::vector<RealSegment>& expected,
                    const std::vector<RealSegment>& actual) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i].from, expected[i].from) << "segment " << i;
    EXPECT_DOUBLE_EQ(actual[i].to, expected[i].to) << "segment " << i;
  }
}

bool nothingComputed(const SketchRules& r) {
  return r.branches == 0 && r.zeros.empty() && r.poles.empty() && r.asymptotes.count == 0 &&
         r.segments.empty() && r.breakPoints.empty() && r.crossings.empty() &&
         r.departures.empty() && r.arrivals.empty() && !r.locusAlongImaginaryAxis;
}

struct StatusCase {
  const char* name;
  std::vector<double> num;
  std::vector<double> den;
  SketchStatus status;
};

TEST(SketchInput, ReportsInputsThatHaveNoLocus) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<StatusCase> cases = {
      {"NaN in numerator", {1, nan}, {1, 2}, SketchStatus::NonFiniteCoefficient},
      {"infinity in denominator", {1}, {1, kInf, 2}, SketchStatus::NonFiniteCoefficient},
      {"zero numerator", {0, 0}, {1, 2}, SketchStatus::ZeroNumerator},
      {"empty numerator", {}, {1, 2}, SketchStatus::ZeroNumerator},
      {"zero denominator", {1}, {0.0}, SketchStatus::ZeroDenominator},
      {"denominator of order 101", {1}, std::vector<double>(102, 1.0), SketchStatus::OrderTooHigh},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SketchRules r = computeSketch(c.num, c.den);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(nothingComputed(r));
  }
}

TEST(SketchInput, IgnoresLeadingZeroCoefficients) {
  const SketchRules r =
      computeSketch(std::vector<double>{0, 0, 1}, std::vector<double>{0, 1, 3, 2, 0});
  ASSERT_EQ(r.status, SketchStatus::Ok);
  EXPECT_EQ(r.numeratorOrder, 0);
  EXPECT_EQ(r.denominatorOrder, 3);
  EXPECT_EQ(r.asymptotes.count, 3);
  expectSegments({{-kInf, -2}, {-1, 0}}, r.segments);
  ASSERT_EQ(r.crossings.size(), 1u);
  EXPECT_NEAR(r.crossings[0].gain, 6.0, 1e-9);
}

TEST(SketchInput, ConstantOverConstantHasNoBranchesAndNoRules) {
  for (double den : {2.0, -2.0}) {
    const SketchRules r = computeSketch(std::vector<double>{1.0}, std::vector<double>{den});
    EXPECT_EQ(r.status, SketchStatus::Ok);
    EXPECT_TRUE(nothingComputed(r));
  }
}

TEST(SketchShapes, EqualOrdersHaveNoAsymptotes) {
  // (s+1)/(s+2): one branch from -2 to -1.
  const SketchRules r = computeSketch(std::vector<double>{1, 1}, std::vector<double>{1, 2});
  EXPECT_EQ(r.branches, 1);
  EXPECT_EQ(r.infinity, InfinityKind::None);
  EXPECT_EQ(r.infinityCount, 0);
  EXPECT_EQ(r.asymptotes.count, 0);
  EXPECT_TRUE(r.asymptotes.anglesDeg.empty());
  expectSegments({{-2, -1}}, r.segments);
  EXPECT_TRUE(r.breakPoints.empty());
  EXPECT_TRUE(r.crossings.empty());
}

TEST(SketchShapes, ImproperOpenLoopHasBranchesFromInfinity) {
  // (s+1)(s+2)/(s+3): closed loop K s^2 + (3K+1) s + 2K + 3, one root comes in
  // from -infinity; N D' - N' D = -(s^2 + 6s + 7), roots -3 -+ sqrt 2.
  const SketchRules r = computeSketch(std::vector<double>{1, 3, 2}, std::vector<double>{1, 3});
  EXPECT_EQ(r.branches, 2);
  EXPECT_EQ(r.infinity, InfinityKind::PolesAtInfinity);
  EXPECT_EQ(r.infinityCount, 1);
  EXPECT_EQ(r.asymptotes.count, 1);
  EXPECT_NEAR(r.asymptotes.centroid, 0.0, 1e-12);
  ASSERT_EQ(r.asymptotes.anglesDeg.size(), 1u);
  EXPECT_DOUBLE_EQ(r.asymptotes.anglesDeg[0], 180.0);
  expectSegments({{-kInf, -3}, {-2, -1}}, r.segments);
  const double r2 = std::sqrt(2.0);
  ASSERT_EQ(r.breakPoints.size(), 2u);
  EXPECT_NEAR(r.breakPoints[0].sigma, -3 - r2, 1e-12);
  EXPECT_NEAR(r.breakPoints[0].gain, r2 / (4 + 3 * r2), 1e-12);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::Breakaway);
  EXPECT_NEAR(r.breakPoints[1].sigma, -3 + r2, 1e-12);
  EXPECT_NEAR(r.breakPoints[1].gain, r2 / (3 * r2 - 4), 1e-9);
  EXPECT_EQ(r.breakPoints[1].kind, BreakKind::BreakIn);
  EXPECT_TRUE(r.crossings.empty());
}

TEST(SketchShapes, NegativeLeadingRatioRunsTheSegmentToPlusInfinity) {
  // -1/(s+1): closed loop s + 1 - K, root K - 1, crossing the origin at K = 1.
  const SketchRules r = computeSketch(std::vector<double>{-1}, std::vector<double>{1, 1});
  EXPECT_TRUE(r.negativeLeadingRatio);
  expectSegments({{-1, kInf}}, r.segments);
  ASSERT_EQ(r.asymptotes.anglesDeg.size(), 1u);
  EXPECT_DOUBLE_EQ(r.asymptotes.anglesDeg[0], 0.0);
  EXPECT_NEAR(r.asymptotes.centroid, -1.0, 1e-12);
  ASSERT_EQ(r.crossings.size(), 1u);
  EXPECT_EQ(r.crossings[0].omega, 0.0);
  EXPECT_NEAR(r.crossings[0].gain, 1.0, 1e-12);
}

TEST(SketchShapes, NegativeLeadingRatioTurnsDepartureAnglesByHalfATurn) {
  // -1/(s^2 + 2s + 2): closed loop s^2 + 2s + 2 - K, roots -1 +- sqrt(K - 1):
  // the branches leave -1 + j straight down towards the real axis.
  const SketchRules r = computeSketch(std::vector<double>{-1}, std::vector<double>{1, 2, 2});
  ASSERT_EQ(r.departures.size(), 2u);
  ASSERT_EQ(r.departures[1].anglesDeg.size(), 1u);
  EXPECT_NEAR(r.departures[1].anglesDeg[0], -90.0, 1e-9);
  expectSegments({{-kInf, kInf}}, r.segments);
  ASSERT_EQ(r.breakPoints.size(), 1u);
  EXPECT_NEAR(r.breakPoints[0].sigma, -1.0, 1e-12);
  EXPECT_NEAR(r.breakPoints[0].gain, 1.0, 1e-12);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::BreakIn);
  ASSERT_EQ(r.crossings.size(), 1u);
  EXPECT_NEAR(r.crossings[0].gain, 2.0, 1e-12);
}

TEST(SketchShapes, PoleAtOriginIsNotACrossing) {
  // 1/s: the locus starts at the origin with K = 0 and runs left.
  const SketchRules r = computeSketch(std::vector<double>{1}, std::vector<double>{1, 0});
  expectSegments({{-kInf, 0}}, r.segments);
  EXPECT_TRUE(r.crossings.empty());
  EXPECT_TRUE(r.breakPoints.empty());
  ASSERT_EQ(r.asymptotes.anglesDeg.size(), 1u);
  EXPECT_DOUBLE_EQ(r.asymptotes.anglesDeg[0], 180.0);
}

TEST(SketchShapes, CommonFactorAtOriginLeavesTheReducedLocus) {
  // s/(s(s+1)) behaves as 1/(s+1) plus a closed-loop pole fixed at 0.
  const SketchRules r = computeSketch(std::vector<double>{1, 0}, std::vector<double>{1, 1, 0});
  expectSegments({{-kInf, -1}}, r.segments);
  EXPECT_TRUE(r.breakPoints.empty());
  EXPECT_TRUE(r.crossings.empty());
}

TEST(SketchShapes, DoubleRealZeroIsReachedOnlyAtInfiniteGain) {
  // (s + 0.3)^2/(s(s+2)(s+5)): the branches from 0 and -2 run monotonically
  // into the double zero, so N D' - N' D vanishes there with N = 0 and no
  // finite break-in exists; the even zero does not split the segment.
  const SketchRules r =
      computeSketch(std::vector<double>{1, 0.6, 0.09}, std::vector<double>{1, 7, 10, 0});
  expectSegments({{-kInf, -5}, {-2, 0}}, r.segments);
  EXPECT_TRUE(r.breakPoints.empty());
}

TEST(SketchShapes, UndampedPolePairPutsTheLocusOnTheImaginaryAxis) {
  // 1/(s^2 + 1): closed-loop poles +- j sqrt(1 + K).
  const SketchRules r = computeSketch(std::vector<double>{1}, std::vector<double>{1, 0, 1});
  EXPECT_TRUE(r.locusAlongImaginaryAxis);
  EXPECT_TRUE(r.crossings.empty());
  EXPECT_TRUE(r.segments.empty());
  ASSERT_EQ(r.departures.size(), 2u);
  EXPECT_NEAR(r.departures[1].anglesDeg.at(0), 90.0, 1e-9);
  EXPECT_NEAR(r.departures[0].anglesDeg.at(0), -90.0, 1e-9);
}

TEST(SketchShapes, CancelledPolesAndZerosHaveNoDepartureOrArrival) {
  // (s^2 + 2s + 2)/((s^2 + 2s + 2)(s + 1)) = (s^2+2s+2)/(s^3 + 3s^2 + 4s + 2)
  const SketchRules r =
      computeSketch(std::vector<double>{1, 2, 2}, std::vector<double>{1, 3, 4, 2});
  ASSERT_EQ(r.departures.size(), 2u);
  ASSERT_EQ(r.arrivals.size(), 2u);
  for (const auto* list : {&r.departures, &r.arrivals}) {
    for (const RootAngle& a : *list) {
      EXPECT_FALSE(a.defined);
      EXPECT_TRUE(a.anglesDeg.empty());
    }
  }
  expectSegments({{-kInf, -1}}, r.segments);
}

TEST(SketchShapes, DoubleComplexPoleSplitsItsDepartureBetweenTwoBranches) {
  // 1/(s^2 + 2s + 2)^2 = 1/(s^4 + 4s^3 + 8s^2 + 8s + 4). Near -1 + j,
  // (s - p)^2 (2j)^2 = -K, so s - p = +- sqrt(K)/2: angles 0 and 180.
  // On the axis (2 - w^2 + 2jw)^2 is real negative at w^2 = 2, value -8.
  const SketchRules r = computeSketch(std::vector<double>{1}, std::vector<double>{1, 4, 8, 8, 4});
  ASSERT_EQ(r.departures.size(), 2u);
  for (const RootAngle& d : r.departures) {
    EXPECT_EQ(d.multiplicity, 2);
    ASSERT_EQ(d.anglesDeg.size(), 2u);
    EXPECT_NEAR(std::fabs(d.anglesDeg[0] - d.anglesDeg[1]), 180.0, 1e-6);
    EXPECT_NEAR(std::fabs(std::sin(d.anglesDeg[0] * std::numbers::pi / 180.0)), 0.0, 1e-6);
  }
  EXPECT_NEAR(r.asymptotes.centroid, -1.0, 1e-12);
  ASSERT_EQ(r.crossings.size(), 1u);
  EXPECT_NEAR(r.crossings[0].omega, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.crossings[0].gain, 8.0, 1e-9);
}

TEST(SketchShapes, SinglePrecisionDoublePoleIsOneDoublePoleAtFloatAccuracy) {
  // 1/(s^2 + 0.6s + 0.58)^2 with coefficients rounded to float: told of the
  // rounding, the poles are the double pair -0.3 +- 0.7j, leaving horizontally.
  const std::vector<double> den = {1.0, 1.2, static_cast<float>(1.52), static_cast<float>(0.696),
                                   static_cast<float>(0.3364)};
  const SketchRules r = computeSketch(std::vector<double>{1}, den, 1.2e-7);
  ASSERT_EQ(r.departures.size(), 2u);
  for (const RootAngle& d : r.departures) {
    EXPECT_EQ(d.multiplicity, 2);
    EXPECT_NEAR(std::fabs(d.root.imag()), 0.7, 1e-6);
    ASSERT_EQ(d.anglesDeg.size(), 2u);
    EXPECT_NEAR(std::fabs(std::sin(d.anglesDeg[0] * std::numbers::pi / 180.0)), 0.0, 1e-4);
  }
  EXPECT_EQ(computeSketch(std::vector<double>{1}, den).departures.size(), 4u);
  EXPECT_EQ(computeSketch(std::vector<double>{1}, den, std::nan("")).status,
            SketchStatus::NonFiniteCoefficient);
}

TEST(SketchShapes, ImaginaryAxisZeroIsNotACrossing) {
  // (s^2 + 4)/(s(s+1)(s+2)): closed loop s^3 + (3+K)s^2 + 2s + 4K crosses at
  // w = sqrt 2 for K = 3; the zeros +- 2j are reached only as K grows without bound.
  const SketchRules r =
      computeSketch(std::vector<double>{1, 0, 4}, std::vector<double>{1, 3, 2, 0});
  ASSERT_EQ(r.crossings.size(), 1u);
  EXPECT_NEAR(r.crossings[0].omega, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.crossings[0].gain, 3.0, 1e-9);
  ASSERT_EQ(r.arrivals.size(), 2u);
}

TEST(SketchShapes, TwentyFoldPoleCrossesTheAxisFiveTimes) {
  // 1/(s+1)^20: (1 + jw)^20 is real negative where 20 atan w = 180 (2k+1),
  // i.e. w = tan(9 + 18k degrees), with K = |1 + jw|^20.
  std::vector<double> den{1.0};
  for (int i = 0; i < 20; ++i) {
    den.push_back(0.0);
    for (std::size_t j = den.size() - 1; j > 0; --j) {
      den[j] += den[j - 1];
    }
  }
  const SketchRules r = computeSketch(std::vector<double>{1}, den);
  ASSERT_EQ(r.poles.size(), 20u);
  for (std::complex<double> p : r.poles) {
    EXPECT_NEAR(std::abs(p + 1.0), 0.0, 1e-6);
  }
  EXPECT_NEAR(r.asymptotes.centroid, -1.0, 1e-12);
  ASSERT_EQ(r.crossings.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const double angle = (9.0 + 18.0 * k) * std::numbers::pi / 180.0;
    EXPECT_NEAR(r.crossings[k].omega, std::tan(angle), 1e-9 * std::tan(angle));
    const double gain = std::pow(1.0 / std::cos(angle), 20.0);
    EXPECT_NEAR(r.crossings[k].gain, gain, 1e-9 * gain);
  }
  EXPECT_TRUE(r.breakPoints.empty());
}

struct DampingCase {
  double re;
  double im;
  double zeta;
  double omegaN;
};

TEST(Damping, GivesDampingRatioAndNaturalFrequencyOfAPole) {
  const std::vector<DampingCase> cases = {
      {-3, 4, 0.6, 5}, {-3, -4, 0.6, 5}, {0, 2, 0, 2},
      {-2, 0, 1, 2},   {2, 0, -1, 2},    {1, 1, -std::sqrt(0.5), std::sqrt(2.0)},
      {0, 0, 1, 0},
  };
  for (const DampingCase& c : cases) {
    const DampingFrequency d = dampingOf(c.re, c.im);
    EXPECT_NEAR(d.zeta, c.zeta, 1e-15) << c.re << "," << c.im;
    EXPECT_NEAR(d.omegaN, c.omegaN, 1e-15) << c.re << "," << c.im;
  }
}

TEST(Damping, NonFinitePoleHasNoDamping) {
  const DampingFrequency d = dampingOf(std::numeric_limits<double>::quiet_NaN(), 1.0);
  EXPECT_TRUE(std::isnan(d.zeta));
  EXPECT_TRUE(std::isnan(d.omegaN));
  EXPECT_TRUE(std::isnan(dampingOf(kInf, 0.0).zeta));
}

}  // namespace
}  // namespace rl::sketch
