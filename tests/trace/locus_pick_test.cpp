// Picking the traced locus of 1/(s(s+1)(s+2)) on a screen of 100 pixels per
// unit: the imaginary-axis crossing (K = 6, w = sqrt 2), the point of
// damping 0.5 (K = 1.04), nothing far from the branches, and the read-out.

#include "trace/locus_pick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rl::trace {
namespace {

const ScreenMap kMap{100.0, 500.0, -100.0, 300.0};

const Trace& threePoles() {
  static const Trace t = traceLocus(std::vector<double>{1.0},
                                    std::vector<double>{1.0, 3.0, 2.0, 0.0});
  return t;
}

std::optional<LocusPick> pickAt(std::complex<double> world, double dx = 0.0, double dy = 0.0) {
  return pickLocus(threePoles(), kMap, kMap.screenX(world.real()) + dx,
                   kMap.screenY(world.imag()) + dy);
}

TEST(LocusPick, ImaginaryAxisCrossingSnapsToItsExactGain) {
  // Two pixels off the crossing, on either side and on the mirror branch.
  for (auto [world, dx] : {std::pair{std::complex{0.0, std::sqrt(2.0)}, 2.0},
                           std::pair{std::complex{0.0, std::sqrt(2.0)}, -2.0},
                           std::pair{std::complex{0.0, -std::sqrt(2.0)}, 1.0}}) {
    auto p = pickAt(world, dx);
    ASSERT_TRUE(p) << world;
    EXPECT_NEAR(p->gain, 6.0, 1e-6);
    EXPECT_NEAR(p->s.real(), 0.0, 1e-6);
    EXPECT_NEAR(p->s.imag(), std::sqrt(2.0), 1e-6);  // the upper member shown
    EXPECT_EQ(p->poles.size(), 3u);
    EXPECT_FALSE(p->dominant) << "a pair on the axis is not a decaying mode";
    EXPECT_EQ(readoutLines(*p)[0], "K = 6.000");
    EXPECT_EQ(readoutLines(*p)[1], "s = 0.000 +/- 1.414j");
  }
}

TEST(LocusPick, DampingOneHalfReadsItsGainPolesAndMeasures) {
  const std::complex<double> s{-1.0 / 3.0, std::sqrt(3.0) / 3.0};
  auto p = pickAt(s);
  ASSERT_TRUE(p);
  // The exact point: K = |s||s+1||s+2| = 1.0370.
  EXPECT_NEAR(p->gain, 1.037, 0.01);
  EXPECT_NEAR(std::abs(p->s - s), 0.0, 0.01);
  EXPECT_NEAR(p->zeta, 0.5, 0.01);
  EXPECT_NEAR(p->wn, 2.0 / 3.0, 0.01);
  // The point is on the locus: the gain read from it is its own.
  EXPECT_NEAR(std::abs(std::complex<double>(p->gain) - gainAt(threePoles(), p->s)), 0.0, 1e-9);
  ASSERT_EQ(p->poles.size(), 3u);
  double realPole = 0.0;
  for (auto q : p->poles)
    if (std::abs(q.imag()) < 1e-9) realPole = q.real();
  EXPECT_NEAR(realPole, -3.0 - 2.0 * p->s.real(), 1e-6);  // the sum of the poles is -3
  ASSERT_TRUE(p->dominant);
  EXPECT_NEAR(p->dominant->overshootPercent, 16.3, 0.3);
  EXPECT_NEAR(p->dominant->settlingTime, 12.0, 0.3);
  const auto lines = readoutLines(*p);
  EXPECT_EQ(lines[0], "K = 1.037");
  EXPECT_EQ(lines[1].substr(0, 9), "s = -0.33") << lines[1];
}

TEST(LocusPick, NothingIsPickedAwayFromEveryBranch) {
  EXPECT_FALSE(pickAt({-3.0, 2.5}));
  EXPECT_FALSE(pickAt({-0.8, 0.0}, 0.0, 9.0)) << "nine pixels above the real axis";
  EXPECT_TRUE(pickAt({-0.8, 0.0}, 0.0, 7.0));
  EXPECT_FALSE(pickLocus(Trace{}, kMap, 500.0, 300.0));
}

TEST(LocusPick, RealPoleReadsWithoutImaginaryPartAndDampingOne) {
  auto p = pickAt({-2.5, 0.0});
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->zeta, 1.0, 1e-9);
  EXPECT_NEAR(p->s.real(), -2.5, 0.005);
  EXPECT_EQ(p->s.imag(), 0.0);
  EXPECT_EQ(readoutLines(*p)[1].substr(0, 8), "s = -2.5");
  const double sigma = -p->s.real();
  EXPECT_NEAR(p->gain, sigma * (sigma - 1.0) * (sigma - 2.0), 1e-9);
}

TEST(LocusPick, OneLineAndPointTextUseTheSymbols) {
  LocusPick p;
  p.gain = 1.04;
  p.s = {-0.333, 0.577};
  p.zeta = 0.5;
  p.wn = 0.666;
  p.dominant = DominantPair{16.3, 12.01};
  EXPECT_EQ(readoutLine(p),
            "K = 1.040  s = -0.3330 \u00b1 0.5770j  \u03b6 = 0.500  \u03c9n = 0.666  "
            "overshoot 16.3 %, settling 12.01 s (estimates)");
  p.poles = {{-2.334, 0.0}, {-0.333, 0.577}, {-0.333, -0.577}};
  EXPECT_TRUE(readoutLine(p).ends_with("(estimates)  poles -2.334, -0.3330 \u00b1 0.5770j"))
      << readoutLine(p);
  EXPECT_EQ(pointText({-0.0001, -1.5}), "\u03c3 + j\u03c9 = 0.000 - 1.500j");
  EXPECT_EQ(pointText({2.0, 0.0}), "\u03c3 + j\u03c9 = 2.000 + 0.000j");
}

// Gain term 1000 on 1/(s(s+1)(s+2)): the gains of the locus are a thousandth
// of the textbook's, and read with four significant digits.
TEST(LocusPick, SmallGainsReadWithFourSignificantDigits) {
  const struct {
    double gain;
    const char* text;
  } cases[] = {{0.001037, "K = 0.001037"}, {0.006, "K = 0.006000"}, {6.0, "K = 6.000"},
               {27192.088, "K = 2.719e+04"}, {1.5e7, "K = 1.500e+07"}, {9.99996, "K = 10.00"}};
  for (const auto& c : cases) {
    LocusPick p;
    p.gain = c.gain;
    EXPECT_EQ(readoutLines(p)[0], c.text);
  }
}

TEST(LocusPick, BoxListsEveryPoleOfTheGainAPairOnce) {
  auto p = pickAt({-1.0 / 3.0, std::sqrt(3.0) / 3.0});
  ASSERT_TRUE(p);
  const auto lines = readoutLines(*p);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3].substr(0, 10), "overshoot ") << lines[3];
  EXPECT_TRUE(lines[3].ends_with(" s (estimates)")) << lines[3];
  EXPECT_EQ(lines[4], "poles at this K:");
  EXPECT_EQ(lines[5].substr(0, 6), "  -2.3") << lines[5];
  EXPECT_EQ(lines[6].substr(0, 12), "  -0.3333 +/") << lines[6];
}

// (s+1)/(s^2(s+9)) at K = 27: all three poles at -3. The slowest mode is
// real, so there is no pair whose figures could be estimated.
TEST(LocusPick, TriplePointHasNoDominantPair) {
  const Trace t = traceLocus(std::vector<double>{1.0, 1.0}, std::vector<double>{1.0, 9.0, 0.0, 0.0});
  const LocusPick p = readLocusAt(t, 27.0, {-3.0, 0.0});
  EXPECT_FALSE(p.dominant);
  EXPECT_EQ(readoutLines(p)[3], "no dominant pair");
}

}  // namespace
}  // namespace rl::trace
