// The root finder as every part of the dialogue calls it: the polynomial's
// coefficients copied constant term first (imaginary parts 0), then the
// finder with the iteration limit 20, the residual tolerance 0.001 and the
// step tolerance 0.00001.
#pragma once

#include <array>
#include <cstdint>

#include "numerics/polynomial.h"

namespace rl::dialogue {

using numerics::kSlots;
using numerics::Polynomial;

// The roots of one polynomial in the order the finder left them; slot i of
// both arrays is root i, for i below count.
struct Roots {
  std::int16_t count = 0;
  std::array<float, kSlots> re{}, im{};
};

// An order the coefficient slots can hold; anything else counts as 0.
std::int16_t usableOrder(std::int16_t order);

// The roots of p, as many as its usable order.
Roots rootsOf(const Polynomial& p);

// The same roots with negligible real or imaginary parts cleared, as every
// listing shows them.
Roots tidied(Roots roots);

}  // namespace rl::dialogue
