/*
 * Turns a step response into the values its picture is laid out from; without figures, the final
 * value, peak and settling time keep their defaults.
 */
#include "stepview/step_figure.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "response/figures_text.h"

namespace rl::stepview {

figure::StepFigure stepFigureOf(const response::StepResponse& r, std::string loop) {
  figure::StepFigure f;
  f.samples.reserve(r.value.size());
  // Stops at the shorter list and skips pairs with a non-finite member, so fewer samples than
  // reserved may result.
  for (std::size_t k = 0; k < r.value.size() && k < r.time.size(); ++k)
    if (std::isfinite(r.time[k]) && std::isfinite(r.value[k]))
      f.samples.push_back({r.time[k], r.value[k]});
  if (r.figures) {
    f.finalValue = r.figures->finalValue;
    if (r.figures->peakTime && r.figures->peakValue)
      f.peak = figure::TimePoint{*r.figures->peakTime, *r.figures->peakValue};
    f.settlingTime = r.figures->settlingTime;
  }
  f.loop = std::move(loop);
  char gain[48];
  std::snprintf(gain, sizeof gain, "%.4g", r.gain);
  f.heading = std::string("Unit step response at K = ") + gain;
  f.figures = response::figuresText(r, ", ");
  return f;
}

}  // namespace rl::stepview
