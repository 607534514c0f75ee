// One problem as it was entered or loaded: G(s) and H(s) as four
// polynomials, and the roots typed for each polynomial entered in factored
// form, which the sketching rules start from rather than from the rounded
// coefficients they were multiplied out into.
#pragma once

#include <array>
#include <cstdint>

#include "numerics/polynomial.h"

namespace rl::problem {

using numerics::kSlots;
using numerics::Polynomial;

// The roots of one polynomial as the person typed them in factored form.
// `typed` is set by a factored entry (and by unity feedback, which has no
// roots) and cleared by an unfactored entry and by loading a problem.
struct TypedRoots {
  bool typed = false;
  std::int16_t reals = 0, pairs = 0;
  std::array<float, kSlots> real{}, pairRe{}, pairIm{};
};

// Indices into Problem::typedRoots.
enum TypedPolynomial : int { kTypedGNum, kTypedGDen, kTypedHNum, kTypedHDen };

struct Problem {
  Polynomial gNum, gDen, hNum, hDen;
  std::array<TypedRoots, 4> typedRoots{};  // G num, G den, H num, H den
};

}  // namespace rl::problem
