// Polynomial algebra: products, polynomials from their roots and the
// characteristic polynomial of the closed loop for one gain.
//
// Index convention: every array is 0-based. Slot i of a coefficient or root
// list (counted from 1) is index i-1 here. Coefficients are stored highest
// power first: index 0 holds the coefficient of s^order, index order the
// constant term.
//
// Precision: every stored coefficient is a float. A product and the sum it is
// added to are formed in double and rounded to float once, when stored.
//
// Sizes: each operation checks the orders against the spans it is given.
// A negative order, an input span shorter than order+1, or a result that does
// not fit the output span leaves the output span and the output order
// untouched. The output must not overlap either input.
#pragma once

#include <cstdint>
#include <span>

namespace rl::numerics {

// c = a * b, nc = na + nb (or the order of the other factor when one of them
// is a constant).
void multiplyPolynomials(std::span<const float> a, std::int16_t na, std::span<const float> b,
                         std::int16_t nb, std::span<float> c, std::int16_t& nc);

// p = the monic polynomial with the nr real roots r[0..nr-1] and the np
// complex-conjugate pairs a[k] +- j b[k]; n = nr + 2 np. A count of zero or
// less counts as zero. All real-root factors come first, in the order given,
// then the pair factors. An order above kMaxWorkOrder leaves p and n untouched.
void polynomialFromRoots(std::span<const float> r, std::span<const float> a,
                         std::span<const float> b, std::int16_t nr, std::int16_t np,
                         std::span<float> p, std::int16_t& n);

// c = a + k * b aligned at the constant terms, where a is the open-loop
// denominator and b the open-loop numerator. When the orders differ the gain
// is applied only if k > 1.0E-35; otherwise c = a.
void characteristicPolynomial(std::span<const float> a, std::int16_t na, std::span<const float> b,
                              std::int16_t nb, float k, std::span<float> c, std::int16_t& nc);

}  // namespace rl::numerics
