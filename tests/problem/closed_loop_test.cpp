/*
 * The closed-loop poles at gain K are the roots of den + K num. One test checks the one-gain form
 * against a known answer; the many-gains form is then held to the one-gain form, bit for bit, over
 * sweeps of different systems and sizes. The result records are filled with stale values
 * beforehand, so a slot the call fails to write shows up as a difference.
 */
#include "problem/closed_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "problem/gain_sweep.h"
#include "support/order_hundred.h"
#include "support/order_ten.h"

namespace rl::problem {
namespace {

TEST(ClosedLoopPolesOf, AreTheRootsOfDenPlusGainTimesNum) {
  OpenLoop gh;  // 1 / (s (s + 4)) at K = 4: (s + 2)^2
  gh.num.order = 0;
  gh.num.c[0] = 1.0f;
  gh.den.order = 2;
  gh.den.c[0] = 1.0f;
  gh.den.c[1] = 4.0f;
  // Coefficients run from the highest power down, and den.c[2] keeps its initial zero. Adding 4 *
  // 1 gives s^2 + 4s + 4.
  const Roots r = tidied(closedLoopPolesOf(gh, 4.0f));
  ASSERT_EQ(r.count, 2);
  // A double root moves by about the square root of a coefficient error. Single-precision rounding
  // of a few 1e-7 can shift it by some 5e-4, hence the wide tolerance.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(r.re[i], -2.0f, 1e-3f);
}

OpenLoop loopOf(const testing::OpenLoop& gh, RootCompletion completion) {
  OpenLoop loop;
  loop.num = gh.num;
  loop.den = gh.den;
  loop.completion = completion;
  return loop;
}

// Takes coefficients highest power first. Each list needs at least one, since the order is the
// size less one.
OpenLoop polynomialsOf(std::vector<float> num, std::vector<float> den) {
  testing::OpenLoop gh;
  gh.num.order = static_cast<std::int16_t>(num.size() - 1);
  for (std::size_t i = 0; i < num.size(); ++i) gh.num.c[i] = num[i];
  gh.den.order = static_cast<std::int16_t>(den.size() - 1);
  for (std::size_t i = 0; i < den.size(); ++i) gh.den.c[i] = den[i];
  return loopOf(gh, RootCompletion::Off);
}

bool samePoles(const Roots& a, const Roots& b) {
  // The whole arrays are compared, slots past count included. Comparing bytes also tells 0.0 from
  // -0.0 and accepts identical NaNs.
  return a.count == b.count && std::memcmp(a.re.data(), b.re.data(), sizeof a.re) == 0 &&
         std::memcmp(a.im.data(), b.im.data(), sizeof a.im) == 0;
}

// A record left by a gain of a higher order: the many-gains form must
// clear what it held beyond the count it gives.
Roots staleRecord() {
  Roots r;
  r.count = kMaxOrder;
  for (int i = 0; i < kMaxOrder; ++i) {
    r.re[static_cast<std::size_t>(i)] = 7.0f;
    r.im[static_cast<std::size_t>(i)] = -7.0f;
  }
  return r;
}

// Every gain's record from the many-gains form equals the one-gain form's,
// bit for bit, in every slot.
void expectSameAsOneGainAtATime(const OpenLoop& gh, const std::vector<float>& gains) {
  std::vector<Roots> many(gains.size(), staleRecord());
  std::vector<Roots*> records;
  // The pointers refer to elements of many, which must not be resized after this.
  for (Roots& r : many) records.push_back(&r);
  closedLoopPolesOf(gh.num, gh.den, gains, records, gh.completion);
  for (std::size_t i = 0; i < gains.size(); ++i) {
    EXPECT_TRUE(samePoles(many[i], closedLoopPolesOf(gh, gains[i])))
        << "gain " << gains[i] << " (" << i << " of " << gains.size() << ")";
  }
}

std::vector<float> logSweep(int count) {
  // The sweep starts with zero and a gain near the bottom of the float range, then rises evenly in
  // logarithm from 0.001 to 1000. count must be at least 2, or the exponent divides by zero.
  std::vector<float> gains{0.0f, 1.0e-36f};
  for (int i = 0; i < count; ++i)
    gains.push_back(static_cast<float>(0.001 * std::pow(1.0e6, i / (count - 1.0))));
  return gains;
}

TEST(ClosedLoopPolesOfManyGains, AreThoseOfOneGainAtATime) {
  // With more zeros than poles the order depends on the gain: the fifth system is s + 1 at K = 0
  // but s^3 + 3s^2 + 3s + 1 at K = 1. The last is the constant 5 + K, which has no roots.
  const OpenLoop loops[] = {
      loopOf(testing::orderTenOpenLoop(), RootCompletion::Off),
      loopOf(testing::orderHundredOpenLoop(), RootCompletion::Off),
      loopOf(testing::orderHundredOpenLoop(), RootCompletion::On),
      polynomialsOf({1.0f}, {1.0f, 4.0f, 0.0f}),
      polynomialsOf({1.0f, 3.0f, 2.0f, 0.0f}, {1.0f, 1.0f}),  // more zeros than poles
      polynomialsOf({1.0f, 1.0f}, {1.0f, 2.0f}),
      polynomialsOf({1.0f}, {5.0f}),
  };
  for (const OpenLoop& gh : loops) {
    SCOPED_TRACE(gh.den.order);
    expectSameAsOneGainAtATime(gh, logSweep(150));
  }
}

TEST(ClosedLoopPolesOfManyGains, GroupsOfAnySizeAreThoseOfOneGainAtATime) {
  const OpenLoop gh = loopOf(testing::orderTenOpenLoop(), RootCompletion::Off);
  const std::vector<float> all = logSweep(200);
  // The sizes 63, 64 and 65 lie around a boundary at 64, and 129 is one past twice that. All fit
  // in the 202 gains of the sweep.
  for (std::size_t size : {1u, 2u, 9u, 63u, 64u, 65u, 129u}) {
    SCOPED_TRACE(size);
    expectSameAsOneGainAtATime(gh, std::vector<float>(all.begin(), all.begin() + size));
  }
}

TEST(ClosedLoopPolesOfManyGains, AsManyRecordsAsGainsOrNothingIsWritten) {
  const OpenLoop gh = loopOf(testing::orderTenOpenLoop(), RootCompletion::Off);
  // Two gains are passed with one record, so even the record that exists must keep its stale
  // contents.
  Roots one = staleRecord();
  Roots* records[] = {&one};
  const float gains[] = {1.0f, 2.0f};
  closedLoopPolesOf(gh.num, gh.den, gains, records);
  EXPECT_TRUE(samePoles(one, staleRecord()));
}

TEST(GainAfter, AddsTheIncrementThenMultiplies) {
  // The increment is 0.5 and the multiplier 2, so 1 gives (1 + 0.5) * 2 = 3 and 3 gives 7. These
  // values are exact in floating point, which allows EXPECT_EQ.
  const GainSweep s{1.0f, 0.5f, 2.0f, 3};
  EXPECT_EQ(gainAfter(1.0f, s), 3.0f);
  EXPECT_EQ(gainAfter(3.0f, s), 7.0f);
  EXPECT_EQ(gainAfter(0.0f, 1.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace rl::problem
