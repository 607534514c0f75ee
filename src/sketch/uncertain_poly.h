#pragma once

// A long-double polynomial that carries a bound on the error of each of its
// coefficients: coefficient k may be off by up to relativeError * magnitude[k].
// The bound is what lets the root finder tell roots that the data cannot
// separate from roots that are merely close: typed roots give bounds at the
// level of long-double rounding, single-precision coefficients at the level
// of their own rounding.

#include <vector>

#include "sketch/long_double_polynomials.h"
#include "sketch/sketch_parts.h"

namespace rl::sketch {

struct UncertainPoly {
  LongPoly value;      // highest power first; empty for the zero polynomial
  LongPoly magnitude;  // as long as value, each entry at least |value|
  long double relativeError = 0.0L;

  // The absolute error bound of every coefficient.
  LongPoly errorBound() const;
};

// Coefficients that each carry a relative error (0 for exact ones); leading
// zeros are dropped.
UncertainPoly uncertainFromCoefficients(const LongPoly& c, long double relativeError);

// lead * prod (s - r) over the roots with their multiplicities. A complex root
// must come with its conjugate; the pair is multiplied in as one quadratic.
UncertainPoly uncertainFromRoots(long double lead, const std::vector<DistinctRoot>& roots);

UncertainPoly uncertainProduct(const UncertainPoly& a, const UncertainPoly& b);
UncertainPoly uncertainDerivative(const UncertainPoly& a);
// a - b, aligned at the constant term.
UncertainPoly uncertainDifference(const UncertainPoly& a, const UncertainPoly& b);

// The parts R and I of p(jw) = R(w) + j I(w), each with its own magnitude.
struct UncertainAxisParts {
  UncertainPoly re;
  UncertainPoly im;
};
UncertainAxisParts uncertainOnImaginaryAxis(const UncertainPoly& p);

// The parts A and B of p(r u) = A(r) + j B(r) along the ray of the unit
// direction u = e^(j angle), r >= 0; each magnitude is that of p.
UncertainAxisParts uncertainOnRay(const UncertainPoly& p, long double angle);

}  // namespace rl::sketch
