// A lag network (s + z)/(s + p), z/p > 1, that raises an error constant by
// z/p while changing the loop's angle at the target poles by little: its
// zero goes a tenth of the target's real part from the origin, or nearer
// when that would turn the angle by more than the allowed few degrees.
#pragma once

#include <optional>

#include "design/loop.h"

namespace rl::design {

// The angle a lag network may take from the loop at the target.
inline constexpr double kLagAngleLimitDeg = 5.0;

struct LagNetwork {
  double zero = 0.0;
  double pole = 0.0;
  double angleDeg = 0.0;  // its angle at the target, <= 0
};

// The network with zero / pole = ratio (> 1) for a target with Im > 0.
std::optional<LagNetwork> lagNetwork(Complex target, double ratio);

}  // namespace rl::design
