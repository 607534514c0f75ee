/*
 * Realises rational functions as state-space systems and checks that each system gives back the
 * function it came from. The check is numerical: transferAt solves the system at a complex s,
 * evaluate works out num/den at the same s, and the two must agree to twelve digits. A last test
 * looks at the matrix itself, for off-diagonal entries of like size.
 */
#include "response/realisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace rl::response {
namespace {

using Complex = std::complex<double>;

// Horner's rule, coefficients highest first: {1, 3, 2} at s = 2 runs through 1, 5, 12.
Complex evaluate(const std::vector<double>& p, Complex s) {
  Complex v = 0.0;
  for (double c : p) v = v * s + c;
  return v;
}

// C (sI - A)^-1 B + D by Gaussian elimination with partial pivoting.
Complex transferAt(const StateSpace& sys, Complex s) {
  const int n = sys.n;
  std::vector<Complex> m(static_cast<std::size_t>(n * (n + 1)));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m[i * (n + 1) + j] = (i == j ? s : 0.0) - sys.at(i, j);
    m[i * (n + 1) + n] = sys.b[i];
  }
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::abs(m[r * (n + 1) + col]) > std::abs(m[pivot * (n + 1) + col])) pivot = r;
    }
    for (int j = 0; j <= n; ++j) std::swap(m[col * (n + 1) + j], m[pivot * (n + 1) + j]);
    // Rows above the pivot are cleared as well, so the matrix ends diagonal and each state is its
    // last column over its diagonal, with no back substitution.
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      const Complex f = m[r * (n + 1) + col] / m[col * (n + 1) + col];
      for (int j = col; j <= n; ++j) m[r * (n + 1) + j] -= f * m[col * (n + 1) + j];
    }
  }
  // With n = 0 the loops do nothing and the result is D alone, as for the constant 5/5.
  Complex y = sys.d;
  for (int i = 0; i < n; ++i) y += sys.c[i] * m[i * (n + 1) + n] / m[i * (n + 1) + i];
  return y;
}

struct RealisationCase {
  Rational t;
};

class RealisationTest : public ::testing::TestWithParam<RealisationCase> {};

TEST_P(RealisationTest, HasTheTransferFunctionItWasMadeFrom) {
  const Rational& t = GetParam().t;
  const StateSpace sys = realise(t);
  EXPECT_EQ(sys.n, static_cast<int>(t.den.size()) - 1);
  for (const Complex s : {Complex(0.3, 0.0), Complex(-0.7, 2.0), Complex(5.0, -1.0)}) {
    const Complex expected = evaluate(t.num, s) / evaluate(t.den, s);
    EXPECT_LT(std::abs(transferAt(sys, s) - expected), 1e-12 * std::abs(expected)) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Functions, RealisationTest,
    ::testing::Values(RealisationCase{{{2.0}, {1.0, 2.0}}},
                      RealisationCase{{{3.0, 1.0, 2.0}, {2.0, 1.0, 5.0}}},  // biproper, not monic
                      RealisationCase{{{1.0, 0.0}, {1.0, 3.0, 3.0, 1.0}}},
                      RealisationCase{{{1.0}, {1.0, 1000.001, 1.0}}},       // stiff
                      RealisationCase{{{5.0}, {5.0}}}));                    // a constant

TEST(RealisationTest, BalancingEvensOutAStiffCompanionMatrix) {
  // s^2 + 1e6 s + 1e-6: the companion rows differ by twelve decades.
  const StateSpace sys = realise({{1.0}, {1.0, 1e6, 1e-6}});
  // A diagonal scaling keeps the product of these two entries, 1e-6 in size for a companion
  // matrix, so balanced ones are both near 1e-3.
  const double upper = std::abs(sys.at(0, 1)), lower = std::abs(sys.at(1, 0));
  EXPECT_LT(std::max(upper, lower) / std::min(upper, lower), 4.0);
}

}  // namespace
}  // namespace rl::response
