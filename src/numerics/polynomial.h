// Polynomial storage shared by the numerics and their callers.
//
// Index convention: every array is 0-based. Slot i of a coefficient or root
// list (counted from 1) is index i-1 here. A Polynomial holds the coefficient
// of s^order at c[0] and the constant term at c[order].
#pragma once

#include <array>
#include <cstdint>

namespace rl::numerics {

// Coefficient slots of a Polynomial: orders 0 to 100.
inline constexpr int kSlots = 101;

struct Polynomial {
  std::int16_t order = 0;
  std::array<float, kSlots> c{};  // c[0] = coefficient of s^order, c[order] = constant term
};

// Value left in both parts of a root the root finder did not find.
inline constexpr float kRootNotFound = 1.0e38f;

// Highest order the working copies of polynomialFromRoots and findRoots can hold
// (121 coefficients).
inline constexpr int kMaxWorkOrder = 120;

}  // namespace rl::numerics
