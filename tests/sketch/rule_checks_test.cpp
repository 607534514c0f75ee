// The checks made before a value is listed.

#include "sketch/rule_checks.h"

#include <gtest/gtest.h>

#include "sketch/uncertain_poly.h"

namespace rl::sketch {
namespace {

TEST(RuleChecks, ABreakPointMustSolveTheBreakEquationWithItsGain) {
  // 1/(s(s+2)): breakaway at -1 with K = 1.
  const DistinctRoots zeros;
  const DistinctRoots poles = {{{-2.0, 0.0}, 1}, {{0.0, 0.0}, 1}};
  EXPECT_TRUE(isBreakPoint(zeros, poles, 1, 1, {-1.0, 1.0, BreakKind::Breakaway}, 0.5));
  EXPECT_FALSE(isBreakPoint(zeros, poles, 1, 1, {-1.0, 1.0, BreakKind::BreakIn}, 0.5));
  EXPECT_FALSE(isBreakPoint(zeros, poles, 1, 1, {-1.0, 2.0, BreakKind::Breakaway}, 0.5));
  EXPECT_FALSE(isBreakPoint(zeros, poles, 1, 1, {-1.01, 0.9999, BreakKind::Breakaway}, 0.5));
  // Where dK/dsigma keeps its sign there is no inflection unless F' vanishes.
  EXPECT_FALSE(isBreakPoint(zeros, poles, 1, 1, {-1.0, 1.0, BreakKind::Inflection}, 0.5));
}

TEST(RuleChecks, AnInflectionKeepsTheTrendOfK) {
  // (s+1)/(s^2 (s+9)): N D' - N' D = 2s(s+3)^2, K = 27 at -3.
  const DistinctRoots zeros = {{{-1.0, 0.0}, 1}};
  const DistinctRoots poles = {{{-9.0, 0.0}, 1}, {{0.0, 0.0}, 2}};
  EXPECT_TRUE(isBreakPoint(zeros, poles, 1, 1, {-3.0, 27.0, BreakKind::Inflection}, 1.0));
}

TEST(RuleChecks, ACrossingSolvesBothPartsOfTheCharacteristicEquation) {
  // 1/(s(s+1)(s+2)) crosses at w = sqrt 2 with K = 6.
  const UncertainPoly num = uncertainFromCoefficients({1.0L}, 0.0L);
  const UncertainPoly den = uncertainFromCoefficients({1.0L, 3.0L, 2.0L, 0.0L}, 0.0L);
  EXPECT_TRUE(isAxisCrossing(num, den, {std::sqrt(2.0), 6.0}));
  EXPECT_FALSE(isAxisCrossing(num, den, {std::sqrt(2.0), 6.1}));  // real part left over
  EXPECT_FALSE(isAxisCrossing(num, den, {1.4, 6.0}));             // imaginary part left over
  EXPECT_FALSE(isAxisCrossing(num, den, {std::sqrt(2.0), -6.0}));
}

TEST(RuleChecks, ASegmentEndsOnlyAtARealPoleOrZero) {
  const DistinctRoots zeros = {{{-1.0, 0.0}, 1}, {{-2.0, 3.0}, 1}};
  const DistinctRoots poles = {{{-4.0, 0.0}, 2}};
  EXPECT_TRUE(isSegmentBoundary(-1.0, zeros, poles));
  EXPECT_TRUE(isSegmentBoundary(-4.0, zeros, poles));
  EXPECT_TRUE(isSegmentBoundary(-std::numeric_limits<double>::infinity(), zeros, poles));
  EXPECT_FALSE(isSegmentBoundary(-2.0, zeros, poles));
  EXPECT_FALSE(isSegmentBoundary(-1.0000001, zeros, poles));
}

}  // namespace
}  // namespace rl::sketch
