// The pieces of the tracer that judge what double precision can resolve: the
// rounding reach of a root, and the match that leaves unresolved roots free.

#include "trace/trace_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

namespace rl::trace {
namespace {

struct ReachCase {
  std::string name;
  std::vector<double> c;
  std::complex<double> root;
  double atLeast;
  double atMost;
};

// A simple root is placed to a few rounding errors, a double root to their
// square root, a fourfold one to their fourth root; a fivefold root is past
// the terms looked at and has no reach that can be trusted.
std::vector<ReachCase> reachCases() {
  return {{"SimpleRoot", {1.0, 3.0, 2.0}, {-1.0, 0.0}, 1e-15, 1e-13},
          {"DoubleRoot", {1.0, 2.0, 1.0}, {-1.0, 0.0}, 1e-8, 1e-6},
          {"FourfoldRoot", {1.0, 4.0, 6.0, 4.0, 1.0}, {-1.0, 0.0}, 1e-4, 1e-3},
          {"FivefoldRoot",
           {1.0, 5.0, 10.0, 10.0, 5.0, 1.0},
           {-1.0, 0.0},
           std::numeric_limits<double>::infinity(),
           std::numeric_limits<double>::infinity()}};
}

class RoundingReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(RoundingReach, GrowsWithTheMultiplicityOfTheRoot) {
  const ReachCase& r = GetParam();
  const std::vector<double> reach = roundingReach(r.c, {r.root});
  ASSERT_EQ(reach.size(), 1u);
  EXPECT_GE(reach[0], r.atLeast);
  EXPECT_LE(reach[0], r.atMost);
}

INSTANTIATE_TEST_SUITE_P(Roots, RoundingReach, ::testing::ValuesIn(reachCases()),
                         [](const auto& info) { return info.param.name; });

const MatchRules kRules{{0.0, 0.0}, 10.0, 0.1, 1e-9, 0.01};

TEST(MatchRoots, RefusesALongStepOfAResolvedRoot) {
  const Roots previous{{-1.0, 0.0}, {-5.0, 0.0}};
  const Roots next{{-1.5, 0.0}, {-5.0, 0.0}};
  const std::vector<double> resolved{1e-15, 1e-15};
  EXPECT_FALSE(matchRoots(previous, resolved, previous, next, resolved, kRules).has_value());
}

TEST(MatchRoots, TakesAnUnresolvedRootAsItPairs) {
  const Roots previous{{-1.0, 0.0}, {-5.0, 0.0}};
  const Roots next{{-1.5, 0.0}, {-5.0, 0.0}};
  const std::vector<double> before{0.5, 1e-15};
  const std::vector<double> after{1e-15, 1e-15};
  const auto matched = matchRoots(previous, before, previous, next, after, kRules);
  ASSERT_TRUE(matched.has_value());
  EXPECT_EQ(*matched, next);
}

TEST(MatchRoots, TakesRootsWithinTheirReachOfEachOtherAsOne) {
  // Two new roots as near the branch's expected place: ambiguous, unless
  // rounding cannot tell them apart.
  const Roots previous{{-1.0, 0.0}, {-1.0, 0.05}};
  const Roots next{{-1.0, 0.01}, {-1.0, -0.01}};
  const std::vector<double> sharp{1e-15, 1e-15};
  EXPECT_FALSE(matchRoots(previous, sharp, previous, next, sharp, kRules).has_value());
  const std::vector<double> blurred{0.005, 0.005};
  const std::vector<double> blurredAfter{0.015, 0.015};
  EXPECT_TRUE(matchRoots(previous, blurred, previous, next, blurredAfter, kRules).has_value());
}

}  // namespace
}  // namespace rl::trace
