#pragma once

// Small long-double polynomial toolkit used by the sketching rules. A
// polynomial is its coefficient list, highest power first; the empty list is
// the zero polynomial.

#include <complex>
#include <span>
#include <vector>

namespace rl::sketch {

using LongPoly = std::vector<long double>;
using LongComplex = std::complex<long double>;

// The coefficients widened to long double, leading zeros dropped.
LongPoly toLongPoly(std::span<const double> coeffsHighestFirst);

// Drops leading zero coefficients in place.
void stripLeadingZeros(LongPoly& p);

// Order of p; -1 for the zero polynomial.
int orderOf(const LongPoly& p);

LongPoly derivative(const LongPoly& p);
LongPoly multiply(const LongPoly& a, const LongPoly& b);
// a - b, aligned at the constant term, leading zeros dropped.
LongPoly subtract(const LongPoly& a, const LongPoly& b);

LongComplex evaluate(const LongPoly& p, LongComplex z);
long double evaluate(const LongPoly& p, long double x);

// Sum of |a_k| r^k: the size of the terms whose sum is p at a point of
// modulus r, the yardstick for calling a computed value negligible.
long double termSize(const LongPoly& p, long double r);

// The real polynomials R and I in w with p(jw) = R(w) + j I(w).
struct ImaginaryAxisParts {
  LongPoly re;
  LongPoly im;
};
ImaginaryAxisParts onImaginaryAxis(const LongPoly& p);

}  // namespace rl::sketch
