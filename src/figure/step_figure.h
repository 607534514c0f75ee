// What one step response shows, as values rather than pixels: the samples,
// the final value, the peak and the settling time where the response has
// them, and the words of its caption. A picture back-end lays it out in a
// look of its own (the report style).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rl::figure {

struct TimePoint {
  double time = 0.0, value = 0.0;
};

struct StepFigure {
  std::vector<TimePoint> samples;     // time from 0
  std::optional<double> finalValue;   // a stable response's
  std::optional<TimePoint> peak;      // when the response passes its final value
  std::optional<double> settlingTime;  // into the 2 % band for good
  std::string loop;  // "G(s) = 10 / (s^2 + s), H(s) = 1"
  std::string heading;                // "Unit step response at K = 2"
  std::string figures;                // "overshoot 16.3 %, peak 3.628 s, ..."
};

}  // namespace rl::figure
