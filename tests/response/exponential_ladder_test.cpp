#include "response/exponential_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rl::response {
namespace {

// x' = -a x + u: each level steps x by (1 - x)(1 - e^(-a h / 2^level)).
StateSpace firstOrder(double a) {
  StateSpace sys;
  sys.n = 1;
  sys.a = {-a};
  sys.b = {1.0};
  sys.c = {1.0};
  return sys;
}

struct LadderCase {
  double rate, interval;
};

class ExponentialLadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(ExponentialLadderTest, EveryLevelStepsExactly) {
  const auto [rate, h] = GetParam();
  const ExponentialLadder ladder(firstOrder(rate), h);
  for (int level = 0; level <= kFinestLevel; level += 5) {
    // From rest the step is the change itself: to full precision, even at
    // the finest level, where it is 1e-12 of the sample interval's.
    std::vector<double> z = {0.0, 1.0};
    ladder.advance(z, level);
    const double change = -std::expm1(-rate * std::ldexp(h, -level)) / rate;
    EXPECT_NEAR(z[0], change, 1e-13 * change) << level;
    EXPECT_EQ(z[1], 1.0);
    // From x = 1/(2 rate) half of it.
    z = {0.5 / rate, 1.0};
    ladder.advance(z, level);
    EXPECT_NEAR(z[0], 0.5 / rate + 0.5 * change, 1e-15 / rate) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, ExponentialLadderTest,
                         ::testing::Values(LadderCase{1.0, 0.01}, LadderCase{3.0, 1.0},
                                           LadderCase{1e6, 10.0}, LadderCase{1e-6, 1e-3}));

TEST(ExponentialLadderTest, UndampedOscillatorKeepsItsEnergyOverManySteps) {
  // x'' = -x from x = 1: a thousand steps of 0.01 land on cos 10.
  StateSpace sys;
  sys.n = 2;
  sys.a = {0.0, 1.0, -1.0, 0.0};
  sys.b = {0.0, 0.0};
  sys.c = {1.0, 0.0};
  const ExponentialLadder ladder(sys, 0.01);
  std::vector<double> z = {1.0, 0.0, 1.0};
  for (int k = 0; k < 1000; ++k) ladder.advance(z, 0);
  EXPECT_NEAR(z[0], std::cos(10.0), 1e-13);
  EXPECT_NEAR(z[1], -std::sin(10.0), 1e-13);
}

}  // namespace
}  // namespace rl::response
