// Data as the program holds it: each number rounded to single precision,
// then carried in double, and the relative error that rounding leaves.
#pragma once

#include <initializer_list>
#include <vector>

namespace rl::testing {

// Half a unit in the last place of a float, relative to the value.
inline constexpr double kFloatError = 0x1p-24;

inline std::vector<double> asFloats(std::initializer_list<double> c) {
  std::vector<double> out;
  for (double v : c) out.push_back(static_cast<float>(v));
  return out;
}

}  // namespace rl::testing
