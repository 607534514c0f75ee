// The settings every caller hands the root finder (iteration limit,
// residual and step tolerances), for the root finder's own tests, and the
// value the tests fill the root slots with beforehand, so that a slot the
// finder leaves alone shows.
#pragma once

#include <cstdint>

namespace rl::testing {

inline constexpr std::int16_t kItmax = 20;
inline constexpr float kTolf = 1.0e-3f;
inline constexpr float kTolz = 1.0e-5f;
inline constexpr float kStale = 7.0f;

}  // namespace rl::testing
