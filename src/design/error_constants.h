// The static error constants of a loop K N(s)/D(s): Kp = lim L(s), Kv = lim
// s L(s) and Ka = lim s^2 L(s) as s -> 0. Each is a number, or infinite when
// the loop has more integrators than the constant's power of s takes away.
#pragma once

#include <optional>

#include "design/loop.h"

namespace rl::design {

enum class ErrorKind { Position, Velocity, Acceleration };

// A constant: its value, or none for infinite.
using ErrorConstant = std::optional<double>;

struct ErrorConstants {
  ErrorConstant kp, kv, ka;
  ErrorConstant of(ErrorKind kind) const;
};

// The constants of K N/D. Roots at the origin are the exactly zero trailing
// coefficients, as a typed root at 0 leaves them.
ErrorConstants errorConstants(const OpenLoop& loop, double gain);

}  // namespace rl::design
