// The gains of a plot pass: from the initial gain, each point's gain is the
// one before it by the rule (gain + increment) x multiplier.
#pragma once

#include <cstdint>

namespace rl::problem {

struct GainSweep {
  float initialGain = 0, increment = 0, multiplier = 0;
  std::int16_t points = 0;
};

// The gain after `gain` by the sweep's rule, rounded to single precision.
inline float gainAfter(float gain, float increment, float multiplier) {
  return (gain + increment) * multiplier;
}

inline float gainAfter(float gain, const GainSweep& sweep) {
  return gainAfter(gain, sweep.increment, sweep.multiplier);
}

}  // namespace rl::problem
