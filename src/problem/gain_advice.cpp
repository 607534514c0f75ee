#include "problem/gain_advice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <complex>
#include <limits>

namespace rl::problem {
namespace {

// The sweep runs from a tenth of the smallest to ten times the largest gain.
constexpr double kWidening = 10.0;
// The most points suggested, whatever the spread of the gains.
constexpr int kMostPoints = 999;

GainEvent eventOf(sketch::BreakKind kind) {
  switch (kind) {
    case sketch::BreakKind::Breakaway:
      return GainEvent::Breakaway;
    case sketch::BreakKind::BreakIn:
      return GainEvent::BreakIn;
    case sketch::BreakKind::Inflection:
      break;
  }
  return GainEvent::Inflection;
}

GainEvent dampingEvent(double zeta) {
  return zeta == 0.5 ? GainEvent::Damping05 : GainEvent::Damping707;
}

// Poles within this many times the pair's size of it are the pair itself.
constexpr double kSamePole = 1e-6;

// v rounded to the four significant digits that E11.4 shows.
float asListed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3E", v);
  return static_cast<float>(std::strtod(text, nullptr));
}

// Points of the gain rule from `initial` until the gain reaches `last`.
std::int16_t pointsToReach(float initial, float multiplier, double last) {
  float gain = initial;
  int n = 0;
  while (n < kMostPoints && gain < last) {
    gain = gain * multiplier;
    ++n;
  }
  return static_cast<std::int16_t>(n);
}

}  // namespace

std::vector<GainOfInterest> gainsOfInterest(const sketch::SketchRules& rules,
                                            const trace::Trace& trace) {
  std::vector<GainOfInterest> g;
  for (const auto& b : rules.breakPoints) g.push_back({b.gain, eventOf(b.kind)});
  for (const auto& c : rules.crossings) g.push_back({c.gain, GainEvent::Crossing});
  const bool traced = trace.status == trace::TraceStatus::Ok;
  for (const auto& d : rules.dampingCrossings) {
    if (traced && d.gain > trace.finalGain) continue;
    g.push_back({d.gain, dampingEvent(d.zeta), standingOf(trace, d.gain, d.s)});
  }
  // A trace stopped by its cap ends nowhere in particular.
  if (trace.status == trace::TraceStatus::Ok && !trace.capped)
    g.push_back({trace.finalGain, GainEvent::TraceEnd});
  // Only gains that the gain questions can take in single precision.
  std::erase_if(g, [](const GainOfInterest& x) {
    return !(x.gain > 0.0) || !(x.gain <= std::numeric_limits<float>::max());
  });
  std::stable_sort(g.begin(), g.end(), [](const GainOfInterest& a, const GainOfInterest& b) {
    return a.gain < b.gain;
  });
  return g;
}

PairStanding standingOf(const trace::Trace& trace, double gain, std::complex<double> s) {
  if (trace.status != trace::TraceStatus::Ok) return PairStanding::Dominant;
  const double size = std::max(std::abs(s), trace.spread);
  bool dominant = true;
  for (const std::complex<double> p : trace::closedLoopPolesAt(trace, gain)) {
    if (p.real() > kSamePole * size) return PairStanding::Unstable;
    const bool pair = std::abs(p - s) <= kSamePole * size || std::abs(p - std::conj(s)) <= kSamePole * size;
    if (!pair && p.real() > s.real() + kSamePole * size) dominant = false;
  }
  return dominant ? PairStanding::Dominant : PairStanding::NotDominant;
}

std::optional<SuggestedSweep> suggestSweep(const std::vector<GainOfInterest>& gains) {
  if (gains.empty()) return std::nullopt;
  const double first = gains.front().gain / kWidening;
  const double last = gains.back().gain * kWidening;
  SuggestedSweep s;
  s.multiplier = asListed(std::pow(last / first, 1.0 / (kSuggestedPoints - 1)));
  // The first point of a sweep is (initial + increment) x multiplier.
  s.initialGain = asListed(first / s.multiplier);
  if (!(s.initialGain > 0.0f) || !(s.multiplier > 1.0f) || !std::isfinite(s.multiplier))
    return std::nullopt;
  s.points = pointsToReach(s.initialGain, s.multiplier, last);
  return s;
}

GainAdvice adviseGains(const sketch::SketchRules& rules, const trace::Trace& trace) {
  GainAdvice a;
  if (rules.status != sketch::SketchStatus::Ok) return a;
  a.gains = gainsOfInterest(rules, trace);
  a.sweep = suggestSweep(a.gains);
  return a;
}

}  // namespace rl::problem
