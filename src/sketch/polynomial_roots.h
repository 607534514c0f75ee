#pragma once

// Double-precision polynomial root finder for the sketching rules.
//
// Method: exact zero roots are split off first; the rest are found together
// by Aberth-Ehrlich iterations in long double, started on circles whose radii
// come from the Newton polygon of the coefficient moduli, each root stopped
// once its residual is down to the rounding error of evaluating it. Clusters
// of computed roots whose Weierstrass inclusion disks overlap are taken to be
// one multiple root and replaced by their mean, which is well conditioned even
// when the members are not; a root of multiplicity q is therefore returned as
// q equal values. A root whose imaginary part is at most kRealRootTolerance
// times max(1, |root|) is returned as exactly real.
//
// coefficientError is the relative error already in the coefficients (0 when
// they are exact; about 6e-8 when they were single-precision values). Roots
// that cannot be told apart at that level are returned as one multiple root;
// with 0, only clusters unresolvable in long double are merged, so a repeated
// root whose coefficients were rounded comes back as the distinct roots of the
// rounded polynomial.

#include <complex>
#include <span>
#include <vector>

#include "sketch/poly_kit.h"

namespace rl::sketch {

inline constexpr double kRealRootTolerance = 1e-7;

// All roots of the polynomial with these coefficients (highest power first;
// leading zeros are ignored), sorted by real part and then imaginary part.
// The zero polynomial, a constant, and coefficients that are not all finite
// give no roots. Orders up to a few hundred are supported.
std::vector<std::complex<double>> solvePolynomial(std::span<const double> coeffsHighestFirst,
                                                  double coefficientError = 0.0);

// The same for a long-double polynomial without leading zeros.
std::vector<std::complex<double>> solveLongPoly(const LongPoly& p, double coefficientError);

// True when a root returned by the solver lies on the real axis.
bool isRealRoot(std::complex<double> root);

}  // namespace rl::sketch
