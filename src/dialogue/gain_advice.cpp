// Layouts (every number E11.4, in the sketch block's style):
//
//   heading      5X,/,2X,"GAINS OF INTEREST",/,6X,"GAIN",11X,"AT"
//   one gain     2X,E11.4,2X,A       A names the event (see eventName); a
//                                    damping ratio's is followed by
//                                    "  NOT DOMINANT" or "  UNSTABLE" when so
//   no gains     4X,"NONE"
//   sweep        5X,/,2X,"SUGGESTED SWEEP",3(2X,E11.4),2X,"POINTS",I4
//                initial gain, increment, multiplier, number of points
//   no sweep     5X,/,2X,"SUGGESTED SWEEP",4X,"NONE"
#include "dialogue/gain_advice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::Layout;

constexpr Layout kHeading = R"L(5X,/,2X,"GAINS OF INTEREST",/,6X,"GAIN",11X,"AT")L";
constexpr Layout kGain = "2X,E11.4,2X,A";
constexpr Layout kNone = R"L(4X,"NONE")L";
constexpr Layout kSweep = R"L(5X,/,2X,"SUGGESTED SWEEP",3(2X,E11.4),2X,"POINTS",I4)L";
constexpr Layout kNoSweep = R"L(5X,/,2X,"SUGGESTED SWEEP",4X,"NONE")L";

// The sweep runs from a tenth of the smallest to ten times the largest gain.
constexpr double kWidening = 10.0;
// The most points suggested, whatever the spread of the gains.
constexpr int kMostPoints = 999;

std::string_view eventName(GainEvent e) {
  switch (e) {
    case GainEvent::Breakaway:
      return "BREAKAWAY";
    case GainEvent::BreakIn:
      return "BREAK-IN";
    case GainEvent::Inflection:
      return "INFLECTION";
    case GainEvent::Crossing:
      return "IMAGINARY AXIS CROSSING";
    case GainEvent::Damping707:
      return "DAMPING RATIO 0.707";
    case GainEvent::Damping05:
      return "DAMPING RATIO 0.5";
    case GainEvent::TraceEnd:
      return "END OF THE TRACED LOCUS";
  }
  return "";
}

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

std::string lineText(const GainOfInterest& g) {
  std::string text(eventName(g.event));
  if (g.event != GainEvent::Damping707 && g.event != GainEvent::Damping05) return text;
  if (g.standing == PairStanding::Unstable) return text + "  UNSTABLE";
  if (g.standing == PairStanding::NotDominant) return text + "  NOT DOMINANT";
  return text;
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

void listGainAdvice(textio::TextIO& io, std::int16_t unit, const GainAdvice& advice) {
  io.writeFormatted(unit, kHeading);
  if (advice.gains.empty()) io.writeFormatted(unit, kNone);
  for (const GainOfInterest& g : advice.gains)
    io.writeFormatted(unit, kGain, {static_cast<float>(g.gain), std::string_view(lineText(g))});
  if (!advice.sweep) return io.writeFormatted(unit, kNoSweep);
  const SuggestedSweep& s = *advice.sweep;
  io.writeFormatted(unit, kSweep, {s.initialGain, s.increment, s.multiplier, s.points});
}

}  // namespace rl::dialogue
