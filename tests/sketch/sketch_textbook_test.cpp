// The sketching rules on textbook systems, against the values the textbooks
// give or that follow from closed-form working.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "sketch/sketch_rules.h"

namespace rl::sketch {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Textbook values are quoted to four or five digits.
void expectClose(double expected, double actual, double rel = 1e-4) {
  EXPECT_NEAR(actual, expected, rel * std::max(1.0, std::fabs(expected)));
}

void expectAngles(const std::vector<double>& expected, const std::vector<double>& actual,
                  double tol = 0.05) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tol) << "angle " << i;
  }
}

void expectSegments(const std::vector<RealSegment>& expected,
                    const std::vector<RealSegment>& actual) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (std::isinf(expected[i].from)) {
      EXPECT_EQ(actual[i].from, expected[i].from);
    } else {
      expectClose(expected[i].from, actual[i].from, 1e-9);
    }
    if (std::isinf(expected[i].to)) {
      EXPECT_EQ(actual[i].to, expected[i].to);
    } else {
      expectClose(expected[i].to, actual[i].to, 1e-9);
    }
  }
}

SketchRules sketch(const std::vector<double>& num, const std::vector<double>& den) {
  SketchRules r = computeSketch(num, den);
  EXPECT_EQ(r.status, SketchStatus::Ok);
  return r;
}

TEST(TextbookSketch, ThirdOrderType1WithPolesAtZeroMinusOneMinusTwo) {
  // 1/(s(s+1)(s+2)) = 1/(s^3 + 3s^2 + 2s)
  const SketchRules r = sketch({1}, {1, 3, 2, 0});
  EXPECT_EQ(r.branches, 3);
  EXPECT_EQ(r.infinity, InfinityKind::ZerosAtInfinity);
  EXPECT_EQ(r.infinityCount, 3);
  EXPECT_EQ(r.asymptotes.count, 3);
  expectClose(-1.0, r.asymptotes.centroid);
  expectAngles({60, 180, -60}, r.asymptotes.anglesDeg);
  expectSegments({{-kInf, -2}, {-1, 0}}, r.segments);
  ASSERT_EQ(r.breakPoints.size(), 1u);
  expectClose(-0.4226, r.breakPoints[0].sigma);
  expectClose(0.3849, r.breakPoints[0].gain);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::Breakaway);
  ASSERT_EQ(r.crossings.size(), 1u);
  expectClose(std::sqrt(2.0), r.crossings[0].omega);
  expectClose(6.0, r.crossings[0].gain);
  EXPECT_TRUE(r.departures.empty());
  EXPECT_TRUE(r.arrivals.empty());
}

TEST(TextbookSketch, ComplexPolePairWithRealZeroDepartsAt144Degrees) {
  // (s+2)/(s^2+2s+3), poles -1 +- j1.4142
  const SketchRules r = sketch({1, 2}, {1, 2, 3});
  EXPECT_EQ(r.branches, 2);
  EXPECT_EQ(r.asymptotes.count, 1);
  expectAngles({180}, r.asymptotes.anglesDeg);
  expectSegments({{-kInf, -2}}, r.segments);
  ASSERT_EQ(r.departures.size(), 2u);
  for (const RootAngle& d : r.departures) {
    ASSERT_TRUE(d.defined);
    ASSERT_EQ(d.anglesDeg.size(), 1u);
    expectClose(-1.0, d.root.real());
    expectClose(std::sqrt(2.0), std::fabs(d.root.imag()));
    EXPECT_NEAR(d.anglesDeg[0], d.root.imag() > 0 ? 144.74 : -144.74, 0.01);
  }
  ASSERT_EQ(r.breakPoints.size(), 1u);
  expectClose(-3.732, r.breakPoints[0].sigma);
  expectClose(5.464, r.breakPoints[0].gain);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::BreakIn);
  EXPECT_TRUE(r.crossings.empty());
  EXPECT_FALSE(r.locusAlongImaginaryAxis);
}

TEST(TextbookSketch, FourthOrderWithComplexPairHasOnlyTheRealBreakaway) {
  // 1/(s(s+4)(s^2+4s+20)) = 1/(s^4 + 8s^3 + 36s^2 + 80s)
  const SketchRules r = sketch({1}, {1, 8, 36, 80, 0});
  EXPECT_EQ(r.asymptotes.count, 4);
  expectClose(-2.0, r.asymptotes.centroid);
  expectAngles({45, 135, -135, -45}, r.asymptotes.anglesDeg);
  ASSERT_EQ(r.crossings.size(), 1u);
  expectClose(std::sqrt(10.0), r.crossings[0].omega);
  expectClose(260.0, r.crossings[0].gain);
  ASSERT_EQ(r.departures.size(), 2u);
  EXPECT_NEAR(r.departures[1].root.imag(), 4.0, 1e-9);
  expectAngles({-90}, r.departures[1].anglesDeg);
  expectAngles({90}, r.departures[0].anglesDeg);
  // -2 +- j2.449 also solve dK/ds = 0 but are not on the real axis.
  ASSERT_EQ(r.breakPoints.size(), 1u);
  expectClose(-2.0, r.breakPoints[0].sigma);
  expectClose(64.0, r.breakPoints[0].gain);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::Breakaway);
  expectSegments({{-4, 0}}, r.segments);
}

TEST(TextbookSketch, ThirdOrderType1WithPolesAtZeroMinusTwoMinusFour) {
  // 1/(s(s+2)(s+4)) = 1/(s^3 + 6s^2 + 8s)
  const SketchRules r = sketch({1}, {1, 6, 8, 0});
  expectClose(-2.0, r.asymptotes.centroid);
  ASSERT_EQ(r.crossings.size(), 1u);
  expectClose(std::sqrt(8.0), r.crossings[0].omega);
  expectClose(48.0, r.crossings[0].gain);
  // dK/ds = 0 at -2 +- 2/sqrt(3); only -0.845 has K > 0.
  ASSERT_EQ(r.breakPoints.size(), 1u);
  expectClose(-2.0 + 2.0 / std::sqrt(3.0), r.breakPoints[0].sigma);
  expectClose(3.079, r.breakPoints[0].gain);
  expectSegments({{-kInf, -4}, {-2, 0}}, r.segments);
}

TEST(TextbookSketch, FourPolesAndOneZeroCrossAtRouthGain) {
  // K(s+3)/(s(s+1)(s+2)(s+4)); den = s^4 + 7s^3 + 14s^2 + 8s.
  const SketchRules r = sketch({1, 3}, {1, 7, 14, 8, 0});
  EXPECT_EQ(r.asymptotes.count, 3);
  expectClose(-4.0 / 3.0, r.asymptotes.centroid);
  expectAngles({60, 180, -60}, r.asymptotes.anglesDeg);
  expectSegments({{-kInf, -4}, {-3, -2}, {-1, 0}}, r.segments);
  // Routh: the s^1 row vanishes for K^2 + 65K - 720 = 0, and the s^2 row
  // gives w^2 = 3K / ((90 - K)/7).
  const double k = (-65.0 + std::sqrt(7105.0)) / 2.0;
  ASSERT_EQ(r.crossings.size(), 1u);
  expectClose(k, r.crossings[0].gain, 1e-9);
  expectClose(std::sqrt(21.0 * k / (90.0 - k)), r.crossings[0].omega, 1e-9);
  // The one breakaway lies between 0 and -1, where N D' - N' D =
  // 3s^4 + 26s^3 + 77s^2 + 84s + 24 changes sign; found here by bisection.
  auto p = [](double s) { return (((3 * s + 26) * s + 77) * s + 84) * s + 24; };
  double lo = -1.0;
  double hi = 0.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (p(mid) > 0) == (p(hi) > 0) ? hi = mid : lo = mid;
  }
  ASSERT_EQ(r.breakPoints.size(), 1u);
  expectClose(lo, r.breakPoints[0].sigma, 1e-9);
  const double s = lo;
  expectClose(-(s * (s + 1) * (s + 2) * (s + 4)) / (s + 3), r.breakPoints[0].gain, 1e-9);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::Breakaway);
}

TEST(TextbookSketch, DoublePoleAtOriginWithZeroMeetsThreeBranchesAtMinusThree) {
  // K(s+1)/(s^2(s+9)): N D' - N' D = 2s(s+3)^2, so K = 27 at s = -3 is a
  // stationary point but not an extremum: three branches meet there.
  const SketchRules r = sketch({1, 1}, {1, 9, 0, 0});
  EXPECT_EQ(r.asymptotes.count, 2);
  expectClose(-4.0, r.asymptotes.centroid);
  expectAngles({90, -90}, r.asymptotes.anglesDeg);
  expectSegments({{-9, -1}}, r.segments);
  ASSERT_EQ(r.breakPoints.size(), 1u);
  expectClose(-3.0, r.breakPoints[0].sigma, 1e-7);
  expectClose(27.0, r.breakPoints[0].gain, 1e-7);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::Inflection);
  // s^3 + 9s^2 + Ks + K at s = jw needs K = 9w^2 = w^2: only w = 0, K = 0.
  EXPECT_TRUE(r.crossings.empty());
  ASSERT_EQ(r.poles.size(), 3u);
  EXPECT_EQ(r.poles[1], std::complex<double>(0.0, 0.0));
  EXPECT_EQ(r.poles[2], std::complex<double>(0.0, 0.0));
}

TEST(TextbookSketch, ComplexZerosGiveArrivalAngles) {
  // (s^2 + 2s + 2)/(s(s+1)): zeros -1 +- j, poles 0 and -1. Arrival at
  // -1 + j: 180 + angle(-1 + j) + angle(j) - angle(2j) = 180 + 135 + 90 - 90.
  const SketchRules r = sketch({1, 2, 2}, {1, 1, 0});
  ASSERT_EQ(r.arrivals.size(), 2u);
  EXPECT_NEAR(r.arrivals[1].root.imag(), 1.0, 1e-12);
  expectAngles({-45}, r.arrivals[1].anglesDeg);
  expectAngles({45}, r.arrivals[0].anglesDeg);
  EXPECT_EQ(r.infinity, InfinityKind::None);
  EXPECT_EQ(r.asymptotes.count, 0);
  EXPECT_TRUE(r.asymptotes.anglesDeg.empty());
  expectSegments({{-1, 0}}, r.segments);
  // N D' - N' D = s^2 + 4s + 2 has roots -2 +- sqrt 2; K = -D/N is positive
  // only at -2 + sqrt 2, where it peaks between the poles.
  ASSERT_EQ(r.breakPoints.size(), 1u);
  const double s = -2.0 + std::sqrt(2.0);
  expectClose(s, r.breakPoints[0].sigma, 1e-9);
  expectClose(-s * (s + 1) / (s * s + 2 * s + 2), r.breakPoints[0].gain, 1e-9);
  EXPECT_EQ(r.breakPoints[0].kind, BreakKind::Breakaway);
}

}  // namespace
}  // namespace rl::sketch
