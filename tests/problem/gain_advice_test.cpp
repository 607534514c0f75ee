// Gains of interest and the suggested sweep: the gains of a textbook system
// and the sweep's cover of them under the gain rule.
#include "problem/gain_advice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "problem/traced_open_loop.h"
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

struct ExpectedGain {
  double gain;
  GainEvent event;
  PairStanding standing;
};

struct AdviceCase {
  const char* name;
  sketch::OpenLoopFactor num;
  sketch::OpenLoopFactor den;
  std::vector<ExpectedGain> gains;  // without the end of the trace
};

class DampingGains : public ::testing::TestWithParam<AdviceCase> {};

// Every gain at which a pole has the damping ratio is listed once, in gain
// order, marked when another pole lies further right or one is unstable.
TEST_P(DampingGains, ListsEveryCrossingOfTheDampingLinesWithItsStanding) {
  const AdviceCase& c = GetParam();
  const sketch::OpenLoopFactor one = sketch::OpenLoopFactor::fromRoots(1.0, {}, {});
  const TraceInput in = traceInputOf({c.num, one}, {c.den, one});
  const sketch::SketchRules rules = sketch::computeSketch(in.numFactors, in.denFactors);
  const trace::Trace t = traceOf(in, &rules);
  std::vector<GainOfInterest> g = gainsOfInterest(rules, t);
  ASSERT_FALSE(g.empty());
  EXPECT_EQ(g.back().event, GainEvent::TraceEnd);
  g.pop_back();
  ASSERT_EQ(g.size(), c.gains.size());
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_NEAR(g[i].gain, c.gains[i].gain, 1e-4 * c.gains[i].gain) << i;
    EXPECT_EQ(g[i].event, c.gains[i].event) << i;
    EXPECT_EQ(g[i].standing, c.gains[i].standing) << i;
  }
}

using sketch::OpenLoopFactor;
constexpr auto kDominant = PairStanding::Dominant;
constexpr auto kNotDominant = PairStanding::NotDominant;
constexpr auto kUnstable = PairStanding::Unstable;

INSTANTIATE_TEST_SUITE_P(
    Systems, DampingGains,
    ::testing::Values(
        // (s+1)/(s^2(s+9)): the pair's damping rises, then falls past the
        // triple pole at -3 (K = 27), where a real pole slower than the pair
        // heads for the zero.
        AdviceCase{"RisingThenFalling",
                   OpenLoopFactor::fromRoots(1.0, {-1.0}, {}),
                   OpenLoopFactor::fromRoots(1.0, {0.0, 0.0, -9.0}, {}),
                   {{10.313, GainEvent::Damping05, kDominant},
                    {18.413, GainEvent::Damping707, kDominant},
                    {27.0, GainEvent::Inflection, kDominant},
                    {39.592, GainEvent::Damping707, kNotDominant},
                    {70.687, GainEvent::Damping05, kNotDominant}}},
        // Poles -1.73096 ... -8.76646, zeros -0.780072 -0.878979 -2.25686,
        // gain term 12: the damped pair is never the slowest mode, and where
        // the complex pole furthest right passes from one pair to the other
        // no pole has either ratio.
        AdviceCase{"PairNeverDominant",
                   OpenLoopFactor::fromRoots(12.0, {-0.780072, -0.878979, -2.25686}, {}),
                   OpenLoopFactor::fromRoots(
                       1.0, {-6.68767, -7.20608, -1.73096, -4.73544, -4.59995, -8.76646}, {}),
                   {{6.67015e-4, GainEvent::Breakaway, kDominant},
                    {1.57149e-3, GainEvent::Breakaway, kDominant},
                    {13.4081, GainEvent::Damping707, kNotDominant},
                    {53.1728, GainEvent::Damping05, kNotDominant},
                    {665.564, GainEvent::Crossing, kDominant},
                    {93850.4, GainEvent::BreakIn, kDominant}}},
        // Six real poles (the first reproducer typed as roots): the second pair meets the lines past the crossing
        // at K = 27192, where the first pair is unstable.
        AdviceCase{"Unstable",
                   OpenLoopFactor::fromRoots(1.0, {}, {}),
                   OpenLoopFactor::fromRoots(
                       1.0, {-5.70707, -8.57347, -3.5484, -5.11418, -0.758955, -8.49221}, {}),
                   {{0.61817, GainEvent::Breakaway, kDominant},
                    {7.4216, GainEvent::Breakaway, kDominant},
                    {1142.57, GainEvent::Breakaway, kDominant},
                    {3474.2, GainEvent::Damping707, kDominant},
                    {6361.3, GainEvent::Damping05, kDominant},
                    {27192.09, GainEvent::Crossing, kDominant},
                    {47088.1, GainEvent::Damping707, kUnstable},
                    {837514.0, GainEvent::Damping05, kUnstable}}}),
    [](const auto& info) { return std::string(info.param.name); });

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
