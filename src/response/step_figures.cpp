#include "response/step_figures.h"

#include <algorithm>
#include <cmath>

namespace rl::response {

namespace {

// Below this relative size a final value counts as zero: figures relative to
// it would be rounding noise.
constexpr double kZeroFinalValue = 1e-12;
// A peak must pass the final value by more than the samples' rounding to
// count as overshoot.
constexpr double kOvershootFloor = 1e-9;

double largestMagnitude(const std::vector<double>& values) {
  double best = 0.0;
  for (double v : values) best = std::max(best, std::abs(v));
  return best;
}

// The first sample at or after `from` whose normalised value reaches
// `level`, and the time the response reaches it (between that sample and the
// one before it).
std::optional<double> firstReach(const Trajectory& tr, double finalValue, double level, int from,
                                 int& sample) {
  for (int k = from; k <= kSampleIntervals; ++k) {
    if (tr.valueAt(k) / finalValue < level) continue;
    sample = k;
    if (k == 0) return 0.0;
    const auto below = [&](std::span<const double> z) { return tr.output(z) / finalValue < level; };
    return tr.firstFailure(k - 1, below).time;
  }
  return std::nullopt;
}

void addPeak(const Trajectory& tr, double finalValue, StepFigures& f) {
  const std::vector<double>& v = tr.values();
  int best = 0;
  for (int k = 1; k <= kSampleIntervals; ++k) {
    if (v[static_cast<std::size_t>(k)] / finalValue > v[static_cast<std::size_t>(best)] / finalValue) best = k;
  }
  f.peakValue = finalValue;
  f.overshootPercent = 0.0;
  if (v[static_cast<std::size_t>(best)] / finalValue <= 1.0 + kOvershootFloor) return;
  double time = tr.timeAt(best), value = v[static_cast<std::size_t>(best)];
  if (best > 0 && best < kSampleIntervals) {
    const auto rising = [&](std::span<const double> z) { return tr.slope(z) / finalValue > 0.0; };
    // The slope changes sign in the interval after the best sample when the
    // response still rises there, else in the one before it.
    const int k = rising(tr.stateAt(best)) ? best : best - 1;
    const Trajectory::Event peak = tr.firstFailure(k, rising);
    time = peak.time;
    value = tr.output(peak.state);
  }
  f.peakTime = time;
  f.peakValue = value;
  f.overshootPercent = (value / finalValue - 1.0) * 100.0;
}

}  // namespace

int lastSampleOutsideBand(const Trajectory& tr, double finalValue) {
  const double scale = finalValue != 0.0 ? std::abs(finalValue) : largestMagnitude(tr.values());
  for (int k = kSampleIntervals; k >= 0; --k) {
    if (std::abs(tr.valueAt(k) - finalValue) > kSettlingBand * scale) return k;
  }
  return -1;
}

StepFigures figuresOf(const Trajectory& tr, double finalValue) {
  StepFigures f;
  f.finalValue = finalValue;
  f.steadyStateError = 1.0 - finalValue;
  if (std::abs(finalValue) <= kZeroFinalValue * largestMagnitude(tr.values())) return f;
  addPeak(tr, finalValue, f);
  int at10 = 0, at90 = 0;
  const std::optional<double> t10 = firstReach(tr, finalValue, 0.1, 0, at10);
  if (t10) {
    const std::optional<double> t90 = firstReach(tr, finalValue, 0.9, at10, at90);
    if (t90) f.riseTime = *t90 - *t10;
  }
  const int last = lastSampleOutsideBand(tr, finalValue);
  if (last < 0) {
    f.settlingTime = 0.0;
  } else if (last < kSampleIntervals) {
    const auto outside = [&](std::span<const double> z) {
      return std::abs(tr.output(z) / finalValue - 1.0) > kSettlingBand;
    };
    f.settlingTime = tr.firstFailure(last, outside).time;
  }
  return f;
}

}  // namespace rl::response
