// Gains of interest and a suggested sweep (--sketch): the gains at which the
// locus does something worth seeing, and an answer to the gain question that
// covers them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sketch/sketch_rules.h"
#include "trace/locus_trace.h"

namespace rl::problem {

enum class GainEvent { Breakaway, BreakIn, Inflection, Crossing, Damping707, Damping05, TraceEnd };

// How a damping-ratio gain stands among the closed-loop poles of its gain:
// the pair with that damping is the one furthest right, or another pole lies
// further right, or some pole is in the right half plane (which wins).
enum class PairStanding { Dominant, NotDominant, Unstable };

struct GainOfInterest {
  double gain = 0.0;
  GainEvent event = GainEvent::Breakaway;
  PairStanding standing = PairStanding::Dominant;  // of a damping-ratio gain
};

// An answer to "GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER" and to the
// number of points, each value as the listing shows it (four significant
// digits), so that typing the listed numbers gives this very sweep.
struct SuggestedSweep {
  float initialGain = 0.0f;
  float increment = 0.0f;
  float multiplier = 1.0f;
  std::int16_t points = 0;
};

struct GainAdvice {
  std::vector<GainOfInterest> gains;  // ascending gain
  std::optional<SuggestedSweep> sweep;
};

// About how many points the suggested sweep takes.
inline constexpr int kSuggestedPoints = 60;

// The break and crossing gains, every gain within the traced range at which
// a closed-loop pole has damping ratio 0.707 or 0.5 (each with its standing)
// and the trace's final gain (unless the trace was capped), those positive
// and within single precision, ascending.
std::vector<GainOfInterest> gainsOfInterest(const sketch::SketchRules& rules,
                                            const trace::Trace& trace);

// Under gain = (gain + increment) x multiplier: from a tenth of the smallest
// gain of interest to ten times the largest; none without gains.
std::optional<SuggestedSweep> suggestSweep(const std::vector<GainOfInterest>& gains);

// How the pair at s of a damping-line crossing stands among the poles of the
// trace's closed loop at `gain`.
PairStanding standingOf(const trace::Trace& trace, double gain, std::complex<double> s);

GainAdvice adviseGains(const sketch::SketchRules& rules, const trace::Trace& trace);

}  // namespace rl::problem
