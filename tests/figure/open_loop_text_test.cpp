/*
 * Checks the one-line text of a transfer function whose coefficients come highest power first:
 * zero terms drop out, a coefficient of one is not written before s, and only a sum of several
 * terms gets parentheses.
 */
#include "figure/open_loop_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace rl::figure {
namespace {

TEST(OpenLoopText, WritesEachPolynomialInDescendingPowers) {
  struct Case {
    std::vector<float> num, den;
    const char* text;
  };
  const Case cases[] = {
      {{-1, 2}, {1, 3, 0}, "G(s)H(s) = (-s + 2) / (s^2 + 3 s)"},
      {{1}, {1, 3, 2, 0}, "G(s)H(s) = 1 / (s^3 + 3 s^2 + 2 s)"},
      {{2.5f, 0}, {-1, -0.125f}, "G(s)H(s) = 2.5 s / (-s - 0.125)"},
      {{0, 0, 4}, {1, 0, 0}, "G(s)H(s) = 4 / s^2"},
      {{0}, {1}, "G(s)H(s) = 0 / 1"},
      {{1e-7f, 1234567.0f}, {1}, "G(s)H(s) = (1e-07 s + 1.23457e+06) / 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(openLoopText(c.num, c.den), c.text);
}

// openLoopText keeps a denominator of one, as in 0 / 1, but transferText drops it; a constant
// denominator of 2 still shows.
TEST(OpenLoopText, ATransferFunctionLeavesOutADenominatorOfOne) {
  const std::vector<float> one{1}, ten{10}, den{1, 1, 0};
  EXPECT_EQ(transferText("H(s)", one, one), "H(s) = 1");
  EXPECT_EQ(transferText("G(s)", ten, den), "G(s) = 10 / (s^2 + s)");
  EXPECT_EQ(transferText("G(s)", den, std::vector<float>{2}), "G(s) = (s^2 + s) / 2");
}

}  // namespace
}  // namespace rl::figure
