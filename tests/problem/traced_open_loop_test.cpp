// The trace of a problem has the listed events as vertices: at the
// gain of each break point, crossing and damping-line crossing of the rules,
// the branches that meet it lie on its point, for problems typed as roots
// and as coefficients.
#include "problem/traced_open_loop.h"
#include "support/single_precision_data.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace rl::problem {
namespace {

using sketch::OpenLoopFactor;

using testing::asFloats;

struct TracedCase {
  const char* name;
  OpenLoopFactor num;
  OpenLoopFactor den;
};

class ListedEvents : public ::testing::TestWithParam<TracedCase> {};

// The vertex index at which every branch is at `gain`; -1 when there is none.
int vertexAt(const trace::Trace& t, double gain) {
  const trace::Branch& b = t.branches.front();
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i].gain == gain) return static_cast<int>(i);
  return -1;
}

bool someBranchAt(const trace::Trace& t, int vertex, std::complex<double> s) {
  for (const trace::Branch& b : t.branches)
    if (b[static_cast<std::size_t>(vertex)].s == s) return true;
  return false;
}

TEST_P(ListedEvents, AreTracedVerticesOnTheirPoints) {
  const OpenLoopFactor one = OpenLoopFactor::fromRoots(1.0, {}, {});
  const TraceInput in = traceInputOf({GetParam().num, one}, {GetParam().den, one});
  const sketch::SketchRules rules = sketch::computeSketch(in.numFactors, in.denFactors);
  const trace::Trace t = traceOf(in, &rules);
  ASSERT_EQ(t.status, trace::TraceStatus::Ok);
  ASSERT_FALSE(t.capped);
  const std::vector<trace::KeyEvent> events = trace::keyEventsOf(rules);
  ASSERT_FALSE(events.empty());
  for (const trace::KeyEvent& e : events) {
    if (e.gain > t.finalGain) continue;
    const int v = vertexAt(t, e.gain);
    ASSERT_GE(v, 0) << "no vertex at K = " << e.gain;
    EXPECT_TRUE(someBranchAt(t, v, e.s)) << "K = " << e.gain << " s = " << e.s;
    EXPECT_TRUE(someBranchAt(t, v, std::conj(e.s))) << "K = " << e.gain << " s = " << e.s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Problems, ListedEvents,
    ::testing::Values(
        TracedCase{"SixPolesAsCoefficients", OpenLoopFactor::fromCoefficients({1.0}, 0x1p-24),
                   OpenLoopFactor::fromCoefficients(
                       asFloats({1, 32.19429, 409.4787, 2595.843, 8436.165, 12616.5, 5722.887}),
                       0x1p-24)},
        TracedCase{"SixPolesAsRoots", OpenLoopFactor::fromRoots(1.0, {}, {}),
                   OpenLoopFactor::fromRoots(
                       1.0, asFloats({-5.70707, -8.57347, -3.5484, -5.11418, -0.758955, -8.49221}),
                       {})},
        TracedCase{"TriplePointAsRoots", OpenLoopFactor::fromRoots(1.0, {-1.0}, {}),
                   OpenLoopFactor::fromRoots(1.0, {0.0, 0.0, -9.0}, {})}),
    [](const auto& info) { return std::string(info.param.name); });

// The crossing of the six poles typed as roots: the listed K and the traced
// vertex are one, and the vertex is on the axis.
TEST(ListedEvents, CrossingOfSixPolesTypedAsRootsIsOnTheAxis) {
  const OpenLoopFactor one = OpenLoopFactor::fromRoots(1.0, {}, {});
  const TraceInput in = traceInputOf(
      {one, one},
      {OpenLoopFactor::fromRoots(
           1.0, asFloats({-5.70707, -8.57347, -3.5484, -5.11418, -0.758955, -8.49221}), {}),
       one});
  const sketch::SketchRules rules = sketch::computeSketch(in.numFactors, in.denFactors);
  ASSERT_EQ(rules.crossings.size(), 1u);
  const trace::Trace t = traceOf(in, &rules);
  const int v = vertexAt(t, rules.crossings[0].gain);
  ASSERT_GE(v, 0);
  EXPECT_TRUE(someBranchAt(t, v, {0.0, rules.crossings[0].omega}));
}

}  // namespace
}  // namespace rl::problem
