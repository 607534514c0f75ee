// Gains of interest and the suggested sweep: the gains of a textbook system
// and the sweep's cover of them under the gain rule.
#include "problem/gain_advice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "trace/locus_trace.h"

namespace rl::problem {
namespace {

// 1/(s(s+1)(s+2)): breakaway at K = 0.3849; damping 0.707 at K = 0.6526 and
// 0.5 at K = 28/27 (s = -1/3 + j/sqrt(3)); crossing at K = 6.
TEST(GainsOfInterest, ThirdOrderSystemInGainOrder) {
  const std::vector<double> num{1.0};
  const std::vector<double> den{1.0, 3.0, 2.0, 0.0};
  const trace::Trace t = trace::traceLocus(num, den);
  const auto g = gainsOfInterest(sketch::computeSketch(num, den), t);
  ASSERT_EQ(g.size(), 5u);
  const GainEvent events[] = {GainEvent::Breakaway, GainEvent::Damping707, GainEvent::Damping05,
                              GainEvent::Crossing, GainEvent::TraceEnd};
  const double gains[] = {0.3849, 0.6526, 28.0 / 27.0, 6.0, t.finalGain};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(g[i].event, events[i]) << i;
    EXPECT_NEAR(g[i].gain, gains[i], 1e-4) << i;
  }
}

// Runs the gain rule as the sweep does, in single precision.
std::vector<float> sweepGains(const SuggestedSweep& s) {
  std::vector<float> g;
  float gain = s.initialGain;
  for (int i = 0; i < s.points; ++i) {
    gain = (gain + s.increment) * s.multiplier;
    g.push_back(gain);
  }
  return g;
}

struct CoverCase {
  std::vector<double> gains;
};

class SuggestedSweepCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(SuggestedSweepCover, RunsFromATenthOfTheFirstToTenTimesTheLastInAboutSixtyPoints) {
  std::vector<GainOfInterest> g;
  for (double k : GetParam().gains) g.push_back({k, GainEvent::Crossing});
  const auto s = suggestSweep(g);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->increment, 0.0f);
  EXPECT_GE(s->points, 55);
  EXPECT_LE(s->points, 65);
  const std::vector<float> swept = sweepGains(*s);
  const double first = GetParam().gains.front() / 10.0;
  const double last = GetParam().gains.back() * 10.0;
  EXPECT_NEAR(swept.front(), first, 2e-3 * first);
  EXPECT_GE(swept.back(), last);
  EXPECT_LT(swept[swept.size() - 2], last);
}

INSTANTIATE_TEST_SUITE_P(Spreads, SuggestedSweepCover,
                         ::testing::Values(CoverCase{{1.0}}, CoverCase{{0.3849, 6.0, 519.4}},
                                           CoverCase{{1e-3, 1e9}}, CoverCase{{2.5e5, 3e5}}));

TEST(SuggestedSweep, NoneWithoutGains) {
  EXPECT_FALSE(suggestSweep({}).has_value());
}

TEST(SuggestedSweep, ValuesAreTheFourDigitsTheListingShows) {
  const auto s = suggestSweep({{0.3849, GainEvent::Breakaway}, {519.4, GainEvent::TraceEnd}});
  ASSERT_TRUE(s.has_value());
  for (float v : {s->initialGain, s->multiplier}) {
    const double scale = std::pow(10.0, std::floor(std::log10(v)) - 3.0);
    EXPECT_NEAR(std::round(v / scale) * scale, v, 1e-6 * v) << v;
  }
}

}  // namespace
}  // namespace rl::problem
