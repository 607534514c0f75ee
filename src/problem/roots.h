// The root finder as every part of the program calls it: the polynomial's
// coefficients copied constant term first (imaginary parts 0), then the
// finder with the iteration limit 20, the residual tolerance 0.001 and the
// step tolerance 0.00001.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "numerics/polynomial.h"

namespace rl::problem {

using numerics::kSlots;
using numerics::Polynomial;

inline constexpr int kMaxOrder = kSlots - 1;

// The root finder's parameters, as every caller passes them.
inline constexpr std::int16_t kRootIterations = 20;
inline constexpr float kRootResidualTolerance = 0.001f;
inline constexpr float kRootStepTolerance = 0.00001f;

// The one order check: an order the coefficient slots can hold.
constexpr bool orderFits(int order) {
  return order >= 0 && order <= kMaxOrder;
}

// p's coefficients, highest power first, for text and pictures of it; a
// polynomial whose order the slots cannot hold shows as its first slot.
inline std::span<const float> coefficientsOf(const Polynomial& p) {
  const int order = orderFits(p.order) ? p.order : 0;
  return std::span<const float>(p.c.data(), static_cast<std::size_t>(order) + 1);
}

// The roots of one polynomial in the order the finder left them; slot i of
// both arrays is root i, for i below count. The slots from count up hold
// zeros.
struct Roots {
  std::int16_t count = 0;
  std::array<float, kSlots> re{}, im{};
};

// The roots of p. A polynomial whose order the slots cannot hold has none:
// the finder is not asked, as it would read past the slots.
Roots rootsOf(const Polynomial& p);

// Whether the roots the finder gives up on are found another way
// (--complete-roots).
enum class RootCompletion { Off, On };

// The roots of p; with On, completed as below.
Roots rootsOf(const Polynomial& p, RootCompletion completion);

// The roots the finder left as kRootNotFound, found by the sketch's solver
// in double: the whole polynomial is solved, each found root takes the
// nearest solved root, and the solved roots no found root took go, rounded
// to float and in the solver's order, into the slots of the marker. A slot
// keeps the marker when no solved root is left for it or the one left does
// not round to a finite float. Found roots are kept as they are.
Roots completed(const Polynomial& p, Roots found);

// The same roots with negligible real or imaginary parts cleared, as every
// listing shows them.
Roots tidied(const Roots& roots);

// The first roots.count of them so tidied, into re and im (each at least
// that long): what a listing shows, without copying the whole record.
void tidyInto(const Roots& roots, std::span<float> re, std::span<float> im);

}  // namespace rl::problem
