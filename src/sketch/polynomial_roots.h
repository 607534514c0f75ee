#pragma once

// Double-precision polynomial root finder for the sketching rules.
//
// Method: exact zero roots are split off first; the rest are found together
// by Aberth-Ehrlich iterations in long double, started on circles whose radii
// come from the Newton polygon of the coefficient moduli, each root stopped
// once its residual is down to the rounding error of evaluating it. Which of
// the computed roots are one multiple root, and which are real, is decided by
// root_multiplicity.h from the error each coefficient carries; a root of
// multiplicity q is returned as q equal values, a real root with an imaginary
// part of exactly 0.
//
// coefficientError is the relative error already in each coefficient (0 when
// they are exact; 2^-24 when they were single-precision values). Roots that
// no polynomial within that error of each coefficient can separate are
// returned as one multiple root; with 0, only what long-double rounding
// cannot separate is merged, so a repeated root whose coefficients were
// rounded comes back as the distinct roots of the rounded polynomial.

#include <complex>
#include <span>
#include <vector>

#include "sketch/long_double_polynomials.h"

namespace rl::sketch {

// All roots of the polynomial with these coefficients (highest power first;
// leading zeros are ignored), sorted by real part and then imaginary part.
// The zero polynomial, a constant, and coefficients that are not all finite
// give no roots. Orders up to a few hundred are supported.
std::vector<std::complex<double>> solvePolynomial(std::span<const double> coeffsHighestFirst,
                                                  double coefficientError = 0.0);

// The same for a long-double polynomial without leading zeros.
std::vector<std::complex<double>> solveLongPoly(const LongPoly& p, double coefficientError);

// Every root once, simple or multiple, as the iterations leave them: the
// starting point of the multiplicity decision.
std::vector<LongComplex> rootEstimates(const LongPoly& p);

// True when a root returned by the solver lies on the real axis.
bool isRealRoot(std::complex<double> root);

}  // namespace rl::sketch
