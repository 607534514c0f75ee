/*
 * Turns a wanted pole position into finished designs. designFor measures the angle of GH at the
 * target and branches on the deficiency; each compensator then goes through closeLoop, which works
 * out poles, error constants and step response at one gain. The design of least gain is chosen,
 * and only that one may receive a lag network.
 */
#include "design/root_locus_design.h"

#include <algorithm>
#include <cmath>

namespace rl::design {
namespace {

// The sum of |c_k| |s|^k: the size of the terms whose sum is p(s), the
// yardstick for calling a computed value zero.
double termSize(const Coefficients& p, Complex s) {
  long double r = std::abs(s), size = 0.0L;
  // Horner's rule on absolute values: {1, -3, 2} at s = 1 gives 1 + 3 + 2 = 6, though the
  // polynomial itself is 0 there.
  for (double c : p) size = size * r + std::fabs(c);
  return static_cast<double>(size);
}

// The test is relative to the size of the terms. A zero polynomial passes too (0 <= 0), so
// designFor stops on a zero numerator before gainAt could divide by it.
bool vanishesAt(const Coefficients& p, Complex s) {
  return std::abs(evaluate(p, s)) <= 1.0e-12 * termSize(p, s);
}

// The gain that puts a closed-loop pole at s, from the magnitude condition.
double gainAt(const OpenLoop& loop, Complex s) {
  return std::abs(evaluate(loop.den, s)) / std::abs(evaluate(loop.num, s));
}

std::size_t nearest(const std::vector<Complex>& roots, Complex s) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < roots.size(); ++i)
    if (std::abs(roots[i] - s) < std::abs(roots[best] - s)) best = i;
  return best;
}

// True when the zeros of the closed loop, N_G N_C D_H, vanish at p.
bool cancelledAt(const Loop& loop, const OpenLoop& compensator, Complex p) {
  // The tolerance is wider than in vanishesAt because p is a computed root with rounding error of
  // its own.
  for (const Coefficients* c : {&loop.forward.num, &compensator.num, &loop.feedback.den})
    if (std::abs(evaluate(*c, p)) <= 1.0e-9 * termSize(*c, p)) return true;
  return false;
}

// T = K C G / (1 + K C G H) = K Nc Ng Dh / (Dc Dg Dh + K Nc Ng Nh).
response::Rational closedLoop(const Loop& loop, const OpenLoop& compensator, double gain) {
  const Coefficients forward = multiply(compensator.num, loop.forward.num);
  Coefficients num = multiply(forward, loop.feedback.den);
  for (double& c : num) c *= gain;
  // The gain is left out of l because characteristic applies it; including it here would count it
  // twice in the denominator.
  const OpenLoop l{multiply(forward, loop.feedback.num),
                   multiply(multiply(compensator.den, loop.forward.den), loop.feedback.den)};
  response::Rational t{num, characteristic(l, gain)};
  response::dropLeadingZeros(t.num);
  response::dropLeadingZeros(t.den);
  return t;
}

DesignedLoop closeLoop(const Loop& loop, const OpenLoop& compensator, double gain, Complex sd) {
  DesignedLoop d;
  d.compensator = compensator;
  d.loop = design::compensated(loop.open(), compensator.num, compensator.den);
  d.gain = gain;
  const std::vector<Complex> roots = rootsOf(characteristic(d.loop, gain));
  // sd.real() is negative, so a pole in the right half plane gets a negative distance and fails
  // the dominance ratio.
  for (Complex r : roots)
    d.poles.push_back({r, r.real() / sd.real(), false, cancelledAt(loop, compensator, r)});
  if (!roots.empty()) {
    // The pair is marked before the dominance test, which its own distance of about 1 would fail.
    d.poles[nearest(roots, sd)].target = true;
    d.poles[nearest(roots, std::conj(sd))].target = true;
  }
  d.dominant = std::all_of(d.poles.begin(), d.poles.end(), [](const ClosedLoopPole& p) {
    return p.target || p.cancelled || p.distance >= kDominanceRatio;
  });
  d.constants = errorConstants(d.loop, gain);
  d.step = response::stepResponseOf(closedLoop(loop, compensator, gain));
  return d;
}

Design leadDesign(const Loop& loop, LeadMethod method, const LeadNetwork& lead, Complex sd) {
  const OpenLoop c{networkNumerator(lead), networkDenominator(lead)};
  const double gain = gainAt(compensated(loop.open(), c.num, c.den), sd);
  return {method, lead, closeLoop(loop, c, gain, sd), std::nullopt, std::nullopt};
}

void addLeadDesigns(const Loop& loop, DesignReport& r) {
  // A deficiency of 90 gives two networks of 45 degrees each; exactly 60 still gives one.
  r.networks = r.deficiencyDeg > kOneNetworkLimitDeg ? 2 : 1;
  for (LeadMethod m : {LeadMethod::Bisector, LeadMethod::ZeroUnderTarget}) {
    const auto lead = leadNetwork(m, r.sd, r.deficiencyDeg, r.networks);
    if (lead)
      r.designs.push_back(leadDesign(loop, m, *lead, r.sd));
    else
      r.unavailable.push_back(m);
  }
  if (r.designs.empty()) r.outcome = Outcome::NoLeadNetwork;
}

void addLag(const Loop& loop, const ErrorRequirement& need, DesignReport& r) {
  Design& d = r.designs[static_cast<std::size_t>(r.chosen)];
  const ErrorConstant now = d.result.constants.of(need.kind);
  // No value means infinite, which meets any requirement.
  if (!now || *now >= need.value) {
    r.lag = LagOutcome::AlreadyMet;
    return;
  }
  // With 4 now and 20 needed the ratio is 5. A constant of zero or below gives no usable ratio.
  d.lag = *now > 0.0 ? lagNetwork(r.sd, need.value / *now) : std::nullopt;
  if (!d.lag) {
    r.lag = LagOutcome::CannotRaise;
    return;
  }
  OpenLoop c = d.result.compensator;
  c.num = multiply(c.num, factor(d.lag->zero));
  c.den = multiply(c.den, factor(d.lag->pole));
  // The gain is kept, not recomputed, so the poles may move a little off the target; closeLoop
  // finds where they end up.
  d.withLag = closeLoop(loop, c, d.result.gain, r.sd);
  r.lag = LagOutcome::Added;
}

}  // namespace

Complex targetPole(const Target& target) {
  return target.omegaN * Complex(-target.zeta, std::sqrt(1.0 - target.zeta * target.zeta));
}

OpenLoop Loop::open() const {
  return compensated(forward, feedback.num, feedback.den);
}

DesignReport designFor(const Loop& loop, const Target& target,
                       const std::optional<ErrorRequirement>& requirement) {
  DesignReport r;
  r.target = target;
  r.sd = targetPole(target);
  r.requirement = requirement;
  const OpenLoop gh = loop.open();
  // This comes first because the angle is undefined at a root, and gainAt would divide by zero at
  // a zero of GH.
  if (vanishesAt(gh.num, r.sd) || vanishesAt(gh.den, r.sd)) {
    r.outcome = Outcome::TargetIsOpenLoopRoot;
    return r;
  }
  r.angleDeg = angleDeg(gh, r.sd);
  // An angle of 135 leaves 45 to supply; -135 gives 315, wrapped to -45, which counts as excess.
  r.deficiencyDeg = wrapDeg(180.0 - r.angleDeg);
  if (std::fabs(r.deficiencyDeg) <= kOnTheLocusDeg) {
    r.outcome = Outcome::OnTheLocus;
    const OpenLoop none{{1.0}, {1.0}};
    r.designs.push_back({std::nullopt, std::nullopt,
                         closeLoop(loop, none, gainAt(gh, r.sd), r.sd), std::nullopt, std::nullopt});
  } else if (r.deficiencyDeg < 0.0) {
    r.outcome = Outcome::AngleInExcess;
  } else if (r.deficiencyDeg > 2.0 * kOneNetworkLimitDeg) {
    r.outcome = Outcome::BeyondTwoNetworks;
  } else {
    // Set before the call, because addLeadDesigns replaces it when neither method gives a network.
    r.outcome = Outcome::LeadNetworks;
    addLeadDesigns(loop, r);
  }
  // Here chosen stays -1 and lag stays NotAsked, even when a requirement was given.
  if (r.designs.empty()) return r;
  const auto least = std::min_element(r.designs.begin(), r.designs.end(),
      [](const Design& a, const Design& b) { return a.result.gain < b.result.gain; });
  r.chosen = static_cast<int>(least - r.designs.begin());
  if (requirement) addLag(loop, *requirement, r);
  return r;
}

OpenLoop compensatedForward(const DesignReport& report, const OpenLoop& forward) {
  if (report.chosen < 0) return forward;
  const Design& d = report.designs[static_cast<std::size_t>(report.chosen)];
  const DesignedLoop& l = d.withLag ? *d.withLag : d.result;
  // Built from G alone, since l.loop also contains H. The gain is then folded into the numerator,
  // so callers must not apply it again.
  OpenLoop out = compensated(forward, l.compensator.num, l.compensator.den);
  for (double& c : out.num) c *= l.gain;
  return out;
}

}  // namespace rl::design
