// Designs checked against worked textbook numbers and, for every design,
// against the angle and magnitude conditions evaluated here from the
// factors themselves, not from the coefficients the design works on.
#include "design/root_locus_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace rl::design {
namespace {

using C = std::complex<long double>;

// GH as its gain, zeros and poles, and the same loop as coefficients.
struct Factored {
  double gain = 1.0;
  std::vector<Complex> zeros, poles;

  OpenLoop open() const {
    OpenLoop l{{gain}, {1.0}};
    for (Complex z : zeros) l.num = multiply(l.num, z.imag() == 0 ? factor(-z.real())
                                                                  : Coefficients{1.0, -2 * z.real(), std::norm(z)});
    for (Complex p : poles) l.den = multiply(l.den, p.imag() == 0 ? factor(-p.real())
                                                                  : Coefficients{1.0, -2 * p.real(), std::norm(p)});
    return l;
  }
  // The loop as G with unity feedback.
  Loop coefficients() const { return {open(), {{1.0}, {1.0}}}; }
  // GH(s) from the factors, conjugates of complex roots included.
  C at(C s) const {
    C v = gain;
    for (Complex z : zeros) {
      v *= s - C(z.real(), z.imag());
      if (z.imag() != 0) v *= s - C(z.real(), -z.imag());
    }
    for (Complex p : poles) {
      v /= s - C(p.real(), p.imag());
      if (p.imag() != 0) v /= s - C(p.real(), -p.imag());
    }
    return v;
  }
};

// 1 + K C(s) GH(s) at s_d, with C built from the design's own z and p.
long double closedLoopResidual(const Factored& gh, const DesignReport& r, const Design& d) {
  const C s(r.sd.real(), r.sd.imag());
  C c = 1.0L;
  if (d.lead)
    for (int i = 0; i < d.lead->count; ++i) c *= (s + (long double)d.lead->zero) / (s + (long double)d.lead->pole);
  return std::abs(1.0L + (long double)d.result.gain * c * gh.at(s));
}

void expectEveryDesignPlacesTheTarget(const Factored& gh, const DesignReport& r) {
  for (const Design& d : r.designs) {
    EXPECT_LT(closedLoopResidual(gh, r, d), 1e-9L);
    int targets = 0;
    for (const ClosedLoopPole& p : d.result.poles) {
      if (!p.target) continue;
      ++targets;
      EXPECT_LT(std::abs(std::abs(p.pole.imag()) - r.sd.imag()) + std::abs(p.pole.real() - r.sd.real()),
                1e-6);
    }
    EXPECT_EQ(targets, 2);
  }
}

TEST(RootLocusDesign, TextbookLeadForFourOverSTimesSPlusTwo) {
  // Deficiency 30 degrees; the bisector lead near z = 2.9, p = 5.4 with
  // K near 4.7 on G as typed; the zero under s_d cancels the pole at -2.
  const Factored gh{4.0, {}, {{0, 0}, {-2, 0}}};
  const DesignReport r = designFor(gh.coefficients(), {0.5, 4.0}, std::nullopt);
  ASSERT_EQ(r.outcome, Outcome::LeadNetworks);
  EXPECT_NEAR(r.deficiencyDeg, 30.0, 1e-9);
  EXPECT_EQ(r.networks, 1);
  ASSERT_EQ(r.designs.size(), 2u);
  const Design& bisector = r.designs[0];
  EXPECT_EQ(bisector.method, LeadMethod::Bisector);
  EXPECT_NEAR(bisector.lead->zero, 2.9282, 1e-4);
  EXPECT_NEAR(bisector.lead->pole, 5.4641, 1e-4);
  EXPECT_NEAR(bisector.result.gain, 4.7321, 1e-4);
  EXPECT_NEAR(loopGain(bisector.result.loop, bisector.result.gain), 18.928, 1e-3);
  const Design& under = r.designs[1];
  EXPECT_EQ(under.method, LeadMethod::ZeroUnderTarget);
  EXPECT_NEAR(under.lead->zero, 2.0, 1e-12);
  EXPECT_NEAR(under.lead->pole, 4.0, 1e-12);
  EXPECT_NEAR(under.result.gain, 4.0, 1e-9);
  EXPECT_EQ(r.chosen, 1);
  expectEveryDesignPlacesTheTarget(gh, r);
  ASSERT_TRUE(bisector.result.constants.kv);
  EXPECT_NEAR(*bisector.result.constants.kv, 4.7321 * 4 * 2.9282 / (2 * 5.4641), 1e-3);
  EXPECT_FALSE(bisector.result.constants.kp);
  EXPECT_EQ(bisector.result.constants.ka, 0.0);
}

TEST(RootLocusDesign, OnlyTheGainWhenTheLocusPassesTheTarget) {
  // Every point with real part -1 is on the locus of 1/(s(s+2)).
  const Factored gh{1.0, {}, {{0, 0}, {-2, 0}}};
  const DesignReport r = designFor(gh.coefficients(), {0.5, 2.0}, std::nullopt);
  ASSERT_EQ(r.outcome, Outcome::OnTheLocus);
  ASSERT_EQ(r.designs.size(), 1u);
  EXPECT_FALSE(r.designs[0].lead);
  EXPECT_NEAR(r.designs[0].result.gain, 4.0, 1e-9);
  EXPECT_TRUE(r.designs[0].result.dominant);
  expectEveryDesignPlacesTheTarget(gh, r);
}

TEST(RootLocusDesign, TwoNetworksShareADeficiencyOverSixtyDegrees) {
  const Factored gh{1.0, {}, {{0, 0}, {0, 0}, {-5, 0}}};
  const DesignReport r = designFor(gh.coefficients(), {0.5, 1.0}, std::nullopt);
  ASSERT_EQ(r.outcome, Outcome::LeadNetworks);
  EXPECT_GT(r.deficiencyDeg, 60.0);
  EXPECT_EQ(r.networks, 2);
  ASSERT_FALSE(r.designs.empty());
  for (const Design& d : r.designs) EXPECT_EQ(d.lead->count, 2);
  expectEveryDesignPlacesTheTarget(gh, r);
}

TEST(RootLocusDesign, OutcomesWithoutALead) {
  struct Case {
    const char* what;
    Factored gh;
    Target target;
    Outcome outcome;
  };
  const Case cases[] = {
      {"angle in excess: a lag would do", {1.0, {}, {{0, 0}, {-4, 0}}}, {0.5, 2.0},
       Outcome::AngleInExcess},
      {"180 degrees short: beyond two networks", {1.0, {}, {{0, 0}, {0, 0}, {0, 0}}}, {0.5, 1.0},
       Outcome::BeyondTwoNetworks},
      {"the target is an open-loop pole", {1.0, {}, {{-0.5, std::sqrt(0.75)}}}, {0.5, 1.0},
       Outcome::TargetIsOpenLoopRoot},
  };
  for (const Case& c : cases) {
    const DesignReport r = designFor(c.gh.coefficients(), c.target, std::nullopt);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_TRUE(r.designs.empty()) << c.what;
    EXPECT_EQ(r.chosen, -1) << c.what;
  }
}

TEST(RootLocusDesign, ALagRaisesTheVelocityConstantWithinFiveDegrees) {
  const Factored gh{4.0, {}, {{0, 0}, {-2, 0}}};
  const DesignReport r = designFor(gh.coefficients(), {0.5, 4.0},
                                   ErrorRequirement{ErrorKind::Velocity, 20.0});
  ASSERT_EQ(r.lag, LagOutcome::Added);
  const Design& d = r.designs[static_cast<std::size_t>(r.chosen)];
  ASSERT_TRUE(d.lag && d.withLag);
  EXPECT_NEAR(d.lag->zero, 0.2, 1e-12);  // a tenth of zeta omegaN
  EXPECT_NEAR(d.lag->zero / d.lag->pole, 20.0 / *d.result.constants.kv, 1e-9);
  EXPECT_LE(-d.lag->angleDeg, kLagAngleLimitDeg);
  EXPECT_NEAR(*d.withLag->constants.kv, 20.0, 1e-9);
}

TEST(RootLocusDesign, LagOutcomesWhenNoneCanOrNeedsToHelp) {
  const Factored typeOne{4.0, {}, {{0, 0}, {-2, 0}}};
  EXPECT_EQ(designFor(typeOne.coefficients(), {0.5, 4.0}, ErrorRequirement{ErrorKind::Position, 5})
                .lag,
            LagOutcome::AlreadyMet);  // Kp is infinite
  EXPECT_EQ(
      designFor(typeOne.coefficients(), {0.5, 4.0}, ErrorRequirement{ErrorKind::Acceleration, 5})
          .lag,
      LagOutcome::CannotRaise);  // Ka is zero
}

TEST(RootLocusDesign, TheCompensatedForwardPathCarriesGainAndNetworks) {
  const Factored g{4.0, {}, {{0, 0}, {-2, 0}}};
  const DesignReport r = designFor(g.coefficients(), {0.5, 4.0}, std::nullopt);
  const OpenLoop f = compensatedForward(r, g.open());
  // K C G = 4 * 4 (s+2) / (s(s+2)(s+4)).
  const Coefficients num{16.0, 32.0}, den{1.0, 6.0, 8.0, 0.0};
  ASSERT_EQ(f.num.size(), num.size());
  ASSERT_EQ(f.den.size(), den.size());
  for (std::size_t i = 0; i < num.size(); ++i) EXPECT_NEAR(f.num[i], num[i], 1e-12);
  for (std::size_t i = 0; i < den.size(); ++i) EXPECT_NEAR(f.den[i], den[i], 1e-12);
}

// Random open loops of order up to 8 with real and complex poles and zeros
// in the left half plane and beyond, random targets: every design any of
// them gets puts a closed-loop pole on s_d, by the factors' own arithmetic.
TEST(RootLocusDesign, EveryDesignOfRandomLoopsPlacesTheTarget) {
  std::mt19937 random(20261225);
  std::uniform_real_distribution<double> re(-10.0, 2.0), im(0.1, 8.0), unit(0.0, 1.0);
  int designs = 0;
  for (int trial = 0; trial < 400; ++trial) {
    Factored gh{0.5 + 10.0 * unit(random), {}, {}};
    const int realPoles = static_cast<int>(unit(random) * 4), pairs = static_cast<int>(unit(random) * 3);
    for (int i = 0; i < realPoles; ++i) gh.poles.push_back({re(random), 0.0});
    for (int i = 0; i < pairs; ++i) gh.poles.push_back({re(random), im(random)});
    if (gh.poles.empty()) gh.poles.push_back({re(random), 0.0});
    const int zeros = static_cast<int>(unit(random) * 3);
    for (int i = 0; i < zeros; ++i) gh.zeros.push_back({re(random), 0.0});
    const Target target{0.05 + 0.9 * unit(random), 0.2 + 10.0 * unit(random)};
    const DesignReport r = designFor(gh.coefficients(), target, std::nullopt);
    SCOPED_TRACE(trial);
    expectEveryDesignPlacesTheTarget(gh, r);
    for (const Design& d : r.designs)
      if (d.lead) {
        EXPECT_LT(d.lead->zero, d.lead->pole);
      }
    designs += static_cast<int>(r.designs.size());
  }
  EXPECT_GT(designs, 200);  // most trials get a design to check
}

}  // namespace
}  // namespace rl::design
