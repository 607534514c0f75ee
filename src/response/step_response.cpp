#include "response/step_response.h"

#include <algorithm>
#include <cmath>

#include "response/realisation.h"
#include "response/step_figures.h"
#include "response/trajectory.h"

namespace rl::response {

namespace {

// Time constants of the slowest pole in the first span, and how often the
// span may double while the response has not settled.
constexpr double kSlowestTimeConstants = 8.0;
constexpr int kMostDoublings = 12;
// The response must be inside the band for the last 40 % of the span.
constexpr double kSettledBy = 0.6;
// Spans beyond these are no time scale a sample grid can show.
constexpr double kShortestSpan = 1e-12, kLongestSpan = 1e12;

bool allFinite(const std::vector<double>& p) {
  return std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); });
}

double clampSpan(double span) { return std::clamp(span, kShortestSpan, kLongestSpan); }

// The first span: from the slowest decaying pole; for a loop with poles on
// the axis, also six periods of the slowest oscillation; for an unstable
// loop, six time constants of the fastest growth.
double firstSpan(const PoleSummary& poles) {
  if (poles.fastestGrowth > 0.0) return clampSpan(6.0 / poles.fastestGrowth);
  double span = 0.0;
  if (poles.slowestDecay > 0.0) span = kSlowestTimeConstants / poles.slowestDecay;
  if (poles.slowestAxisFrequency > 0.0) {
    span = std::max(span, 12.0 * std::acos(-1.0) / poles.slowestAxisFrequency);
  }
  return span > 0.0 ? clampSpan(span) : 10.0;
}

void keepSamples(const Trajectory& tr, StepResponse& r) {
  r.time.resize(kSampleIntervals + 1);
  for (int k = 0; k <= kSampleIntervals; ++k) r.time[static_cast<std::size_t>(k)] = tr.timeAt(k);
  r.value = tr.values();
}

// A span that shows a response settled long before its long span ends:
// three times the latest event, when that is well inside the span.
double shownSpan(const StepFigures& f, double span) {
  const double latest = std::max({f.settlingTime.value_or(0.0), f.peakTime.value_or(0.0),
                                  f.riseTime.value_or(0.0)});
  const double shown = 3.0 * latest;
  return shown > kShortestSpan && shown < span / 4.0 ? shown : span;
}

void computeStable(const StateSpace& sys, const Rational& t, double span, StepResponse& r) {
  const double finalValue = valueAtZero(t.num) / valueAtZero(t.den);
  Trajectory tr(sys, span);
  for (int doubling = 0; doubling < kMostDoublings && span < kLongestSpan; ++doubling) {
    if (lastSampleOutsideBand(tr, finalValue) <= kSettledBy * kSampleIntervals) break;
    span = clampSpan(2.0 * span);
    tr = Trajectory(sys, span);
  }
  r.figures = figuresOf(tr, finalValue);
  const double shown = shownSpan(*r.figures, span);
  keepSamples(shown < span ? Trajectory(sys, shown) : tr, r);
}

}  // namespace

StepResponse stepResponseOf(const Rational& t) {
  StepResponse r;
  if (t.den.empty() || !allFinite(t.num) || !allFinite(t.den)) {
    r.kind = ResponseKind::kUndefined;
    return r;
  }
  if (t.num.size() > t.den.size()) {
    r.kind = ResponseKind::kImproper;
    return r;
  }
  const PoleSummary poles = summarisePoles(polesOf(t.den));
  r.stability = poles.stability;
  const StateSpace sys = realise(t);
  const double span = firstSpan(poles);
  if (poles.stability == Stability::kStable) {
    computeStable(sys, t, span, r);
  } else {
    keepSamples(Trajectory(sys, span), r);
  }
  return r;
}

StepResponse stepResponse(const Loop& loop, double gain) {
  StepResponse r = stepResponseOf(closedLoopTransfer(loop, gain));
  r.gain = gain;
  return r;
}

StepResponse stepResponse(const problem::Problem& problem, double gain) {
  return stepResponse(Loop{problem.gNum, problem.gDen, problem.hNum, problem.hDen}, gain);
}

const char* stabilityWord(const StepResponse& r) {
  if (r.kind == ResponseKind::kImproper) return "improper";
  if (r.kind == ResponseKind::kUndefined) return "undefined";
  switch (r.stability) {
    case Stability::kStable:
      return "stable";
    case Stability::kMarginal:
      return "marginal";
    case Stability::kUnstable:
      return "unstable";
  }
  return "undefined";
}

}  // namespace rl::response
