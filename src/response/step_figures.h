// The figures of a sampled stable step response with a known final value.
#pragma once

#include "response/step_response.h"
#include "response/trajectory.h"

namespace rl::response {

// The band a settled response stays in: 2 % of the final value.
inline constexpr double kSettlingBand = 0.02;

StepFigures figuresOf(const Trajectory& trajectory, double finalValue);

// The last sample outside the settling band around the final value (-1 when
// none is): the response is settled within the span when this lies early
// enough. With a final value of zero the band is taken from the largest
// sample instead.
int lastSampleOutsideBand(const Trajectory& trajectory, double finalValue);

}  // namespace rl::response
