/*
 * Checks three operations on real polynomials stored highest power first: the product, the
 * expansion of roots into a monic polynomial, and the sum of a denominator and a gain times a
 * numerator. The parameterized tests start from an output filled with stale values and compare the
 * order first, then the coefficients up to that order. Other tests pass orders or spans that do
 * not fit and require the output and its order to stay exactly as they were.
 */
#include "numerics/polynomial_algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/polynomial.h"

namespace rl::numerics {
namespace {

constexpr float kStale = 99.0f;  // what the output held before the call

// Reads order + 1 coefficients, so the order decides how much is compared. An output still at the
// stale order 77 gives 78 values, which match no expected list here.
std::vector<float> head(const Polynomial& p) {
  return std::vector<float>(p.c.begin(), p.c.begin() + p.order + 1);
}

// The odd order and the filled slots expose an operation that adds into its output without
// clearing it, or that forgets to set the order.
Polynomial staleOutput() {
  Polynomial p;
  p.order = 77;
  p.c.fill(kStale);
  return p;
}

struct ProductCase {
  const char* name;
  std::vector<float> a;
  std::vector<float> b;
  std::vector<float> expected;
};

class MultiplyPolynomialsTest : public ::testing::TestWithParam<ProductCase> {};

TEST_P(MultiplyPolynomialsTest, GivesTheProductWhateverTheOutputHeld) {
  const ProductCase& t = GetParam();
  Polynomial c = staleOutput();
  // The vectors hold one coefficient more than the order, hence size() - 1 for both factors.
  multiplyPolynomials(t.a, static_cast<std::int16_t>(t.a.size() - 1), t.b,
                      static_cast<std::int16_t>(t.b.size() - 1), c.c, c.order);
  EXPECT_EQ(c.order, static_cast<std::int16_t>(t.expected.size() - 1));
  EXPECT_EQ(head(c), t.expected);
}

// In QuadraticTimesLinear, {1, 2, 5} times {1, 4} gives 1, 4 + 2 = 6, 8 + 5 = 13 and 20. In the
// last case the opposite order of adding would make c[2] = 1 - 1e8 + 1e8, which is 0 in float
// because the 1 is lost first.
INSTANTIATE_TEST_SUITE_P(
    Products, MultiplyPolynomialsTest,
    ::testing::Values(ProductCase{"TwoConstants", {3}, {4}, {12}},
                      ProductCase{"TwoLinearFactors", {1, 2}, {1, 3}, {1, 5, 6}},
                      ProductCase{"ConstantFirst", {2}, {1, 2, 3}, {2, 4, 6}},
                      ProductCase{"ConstantSecond", {1, -2, 3}, {-2}, {-2, 4, -6}},
                      ProductCase{"DifferenceOfSquares", {1, 1}, {1, -1}, {1, 0, -1}},
                      ProductCase{"QuadraticTimesLinear", {1, 2, 5}, {1, 4}, {1, 6, 13, 20}},
                      // c[2] = 1e8 - 1e8 + 1 only when contributions are added in
                      // increasing order of a's index and each sum is rounded; c[1]
                      // = -1e8 + 1 rounds back to -1e8.
                      ProductCase{"AddsContributionsInOrderRoundingEachSum",
                                  {1, 1, 1},
                                  {1, -1e8f, 1e8f},
                                  {1, -1e8f, 1, 0, 1e8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MultiplyPolynomialsTest, LeavesOutputUntouchedWhenItDoesNotFit) {
  const std::vector<float> a{1, 2, 3};
  const std::vector<float> b{1, 1};
  std::vector<float> c(3, kStale);  // room for order 2, the product has order 3
  std::int16_t nc = 5;
  multiplyPolynomials(a, 2, b, 1, c, nc);
  EXPECT_EQ(nc, 5);
  EXPECT_EQ(c, std::vector<float>(3, kStale));
}

TEST(MultiplyPolynomialsTest, LeavesOutputUntouchedForNegativeOrShortInputs) {
  const std::vector<float> a{1, 2};
  // Eight slots would hold the order 5 product of the last call, so there it is the short input
  // that has to stop the work, not the output size.
  std::vector<float> c(8, kStale);
  std::int16_t nc = 5;
  multiplyPolynomials(a, -1, a, 1, c, nc);
  multiplyPolynomials(a, 1, a, -3, c, nc);
  multiplyPolynomials(a, 4, a, 1, c, nc);  // a holds only two coefficients
  EXPECT_EQ(nc, 5);
  EXPECT_EQ(c, std::vector<float>(8, kStale));
}

// The counts nr and np are kept apart from the list lengths so that a case can offer more roots
// than it asks for. A complex pair is listed once, and its conjugate is implied.
struct RootsCase {
  const char* name;
  std::vector<float> real;
  std::vector<float> pairRe;
  std::vector<float> pairIm;
  std::int16_t nr;
  std::int16_t np;
  std::vector<float> expected;
};

class PolynomialFromRootsTest : public ::testing::TestWithParam<RootsCase> {};

TEST_P(PolynomialFromRootsTest, BuildsTheMonicProduct) {
  const RootsCase& t = GetParam();
  Polynomial p = staleOutput();
  polynomialFromRoots(t.real, t.pairRe, t.pairIm, t.nr, t.np, p.c, p.order);
  EXPECT_EQ(p.order, static_cast<std::int16_t>(t.expected.size() - 1));
  EXPECT_EQ(head(p), t.expected);
}

// A pair contributes s^2 - 2 re s + re^2 + im^2. For RealRootAndPair that is s^2 + 2s + 5, and
// times s + 2 it gives {1, 4, 9, 10}. CountsLimitTheRootsUsed takes the roots 1 and 2 and the pair
// +-j, so (s^2 - 3s + 2)(s^2 + 1); the root 3 and the pair 7 +- 7j are ignored.
INSTANTIATE_TEST_SUITE_P(
    Roots, PolynomialFromRootsTest,
    ::testing::Values(
        RootsCase{"NoRootsGiveOne", {}, {}, {}, 0, 0, {1}},
        RootsCase{"NonPositiveCountsCountAsZero", {5}, {1}, {1}, -2, 0, {1}},
        RootsCase{"OneRealRoot", {-2}, {}, {}, 1, 0, {1, 2}},
        RootsCase{"RealRootAndPair", {-2}, {-1}, {2}, 1, 1, {1, 4, 9, 10}},
        RootsCase{"PairWithZeroImaginaryIsDoubleRoot", {}, {3}, {0}, 0, 1, {1, -6, 9}},
        RootsCase{"ThreeRealRoots", {1, 2, 3}, {}, {}, 3, 0, {1, -6, 11, -6}},
        RootsCase{"CountsLimitTheRootsUsed", {1, 2, 3}, {0, 7}, {1, 7}, 2, 1, {1, -3, 3, -3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolynomialFromRootsTest, BuildsTheLargestOrderItCanHold) {
  const std::vector<float> zeros(60, 0.0f);
  std::vector<float> p(kMaxWorkOrder + 1, kStale);
  std::int16_t n = 0;
  polynomialFromRoots(zeros, zeros, zeros, 60, 30, p, n);  // s^60 * (s^2)^30
  // Fatal on failure, since the loop below relies on the whole polynomial having been written.
  ASSERT_EQ(n, kMaxWorkOrder);
  EXPECT_EQ(p[0], 1.0f);
  for (int i = 1; i <= kMaxWorkOrder; ++i) EXPECT_EQ(p[i], 0.0f) << i;
}

TEST(PolynomialFromRootsTest, LeavesOutputUntouchedWhenTheOrderIsTooLarge) {
  const std::vector<float> zeros(200, 0.0f);
  std::vector<float> wide(300, kStale);
  Polynomial p = staleOutput();
  std::int16_t n = 9;
  // The output has 300 slots, so only the limit on the order, 61 + 2 * 30 = 121, can reject this
  // call.
  polynomialFromRoots(zeros, zeros, zeros, 61, 30, wide, n);  // order 121: beyond the working copy
  polynomialFromRoots(zeros, zeros, zeros, 101, 0, p.c, n);   // order 101: beyond a Polynomial
  // An order 3 result needs four slots and gets three; the next call asks for three real roots
  // from a list of two.
  polynomialFromRoots(zeros, zeros, zeros, 3, 0, std::span<float>(wide).first(3), n);
  polynomialFromRoots(std::span<const float>(zeros).first(2), zeros, zeros, 3, 0, wide, n);
  EXPECT_EQ(n, 9);
  EXPECT_EQ(wide, std::vector<float>(300, kStale));
  EXPECT_EQ(p.c[0], kStale);
}

// Expected is a + k b, where a is the denominator, b the numerator and k the gain.
struct CharCase {
  const char* name;
  std::vector<float> a;
  std::vector<float> b;
  float k;
  std::vector<float> expected;
};

class CharacteristicPolynomialTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharacteristicPolynomialTest, AlignsAtTheConstantTerms) {
  const CharCase& t = GetParam();
  Polynomial c = staleOutput();
  characteristicPolynomial(t.a, static_cast<std::int16_t>(t.a.size() - 1), t.b,
                           static_cast<std::int16_t>(t.b.size() - 1), t.k, c.c, c.order);
  EXPECT_EQ(c.order, static_cast<std::int16_t>(t.expected.size() - 1));
  EXPECT_EQ(head(c), t.expected);
}

// With a numerator of higher order, the gain must exceed this value to count. At exactly the
// threshold the result is the denominator alone, so even its order drops; the next float above it
// already brings in the numerator.
constexpr float kThreshold = 1.0e-35f;
const float kAboveThreshold = std::nextafter(kThreshold, 1.0f);

// Constant terms line up whichever order is higher: {1, 4} + 3 * {2, 0, 1} is {6, 1, 7}. A
// negative gain is applied when the orders are equal, {1 - 4, 1 - 8} = {-3, -7}, but ignored when
// the denominator's order is higher.
INSTANTIATE_TEST_SUITE_P(
    Gains, CharacteristicPolynomialTest,
    ::testing::Values(
        CharCase{"HigherDenominatorAddsGain", {1, 3, 2}, {1}, 4, {1, 3, 6}},
        CharCase{"HigherDenominatorIgnoresNegativeGain", {1, 3, 2}, {1}, -4, {1, 3, 2}},
        CharCase{"EqualOrdersApplyNegativeGain", {1, 1}, {1, 2}, -4, {-3, -7}},
        CharCase{"EqualOrdersApplyZeroGain", {1, 1}, {1, 2}, 0, {1, 1}},
        CharCase{"HigherNumeratorTakesItsOrder", {1}, {1, 2}, 0.5f, {0.5f, 2}},
        CharCase{"HigherNumeratorWithZeroGainIsDenominator", {1}, {1, 2}, 0, {1}},
        CharCase{"GainAtThresholdIsIgnored", {1}, {1, 2}, kThreshold, {1}},
        CharCase{
            "GainJustAboveThresholdIsApplied", {1}, {1, 2}, kAboveThreshold, {kAboveThreshold, 1}},
        CharCase{"HigherNumeratorAddsDenominator", {1, 4}, {2, 0, 1}, 3, {6, 1, 7}},
        CharCase{"HigherDenominatorAddsGainToLowTerms", {1, 2, 3, 4}, {1, 1}, 2, {1, 2, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacteristicPolynomialTest, LeavesOutputUntouchedWhenItDoesNotFit) {
  const std::vector<float> a{1, 2, 3};
  const std::vector<float> b{1, 2, 3, 4};
  std::vector<float> c(3, kStale);
  std::int16_t nc = 5;
  characteristicPolynomial(a, 2, b, 3, 1.0f, c, nc);   // order 3 result, room for 2
  characteristicPolynomial(a, -1, b, 3, 1.0f, c, nc);  // negative order
  characteristicPolynomial(a, 5, b, 3, 1.0f, c, nc);   // a too short
  // Both the order and the whole output are compared, so a call has to be turned away before its
  // first write.
  EXPECT_EQ(nc, 5);
  EXPECT_EQ(c, std::vector<float>(3, kStale));
}

TEST(CharacteristicPolynomialTest, NonFiniteGainGivesNonFiniteCoefficientsWithoutFault) {
  const std::vector<float> a{1, 3, 2};
  const std::vector<float> b{1, 1};
  Polynomial c = staleOutput();
  characteristicPolynomial(a, 2, b, 1, std::numeric_limits<float>::infinity(), c.c, c.order);
  ASSERT_EQ(c.order, 2);
  // The numerator has order 1 and does not reach the s^2 term, so that coefficient stays finite
  // while the two below it take in the infinite gain.
  EXPECT_EQ(c.c[0], 1.0f);
  EXPECT_TRUE(std::isinf(c.c[1]));
  EXPECT_TRUE(std::isinf(c.c[2]));
}

}  // namespace
}  // namespace rl::numerics
