#pragma once

// Which computed roots are one multiple root, and which are real, decided
// from the error each coefficient carries rather than from how close the
// roots lie: a cluster of q computed roots is one q-fold root only when some
// polynomial within the coefficients' error bounds has a q-fold root there,
// so distinct roots that the coefficients do separate stay distinct however
// close they are.

#include <vector>

#include "sketch/long_double_polynomials.h"
#include "sketch/sketch_parts.h"

namespace rl::sketch {

// How far beyond the error bounds (and the rounding of evaluating them) a
// value may still be called indistinguishable from zero: the test below
// checks each derivative on its own and at an estimate of the root, so it
// needs a small margin over the bounds to accept what rounding alone made.
inline constexpr long double kIndistinguishable = 4.0L;

// True when z could be a root of multiplicity q of p, coefficient k of which
// may be off by errorBound[k] (same length as p): p and its first q-1
// derivatives at z all vanish to within what those errors can change.
bool couldBeMultipleRoot(const LongPoly& p, const LongPoly& errorBound, LongComplex z, int q);

// The distinct roots of p (real coefficients, highest power first, leading
// zeros ignored) with their multiplicities: real roots have an imaginary
// part of exactly 0 and complex roots come in exact conjugate pairs, sorted
// by real part, then imaginary part.
std::vector<DistinctRoot> distinctRootsWithin(const LongPoly& p, const LongPoly& errorBound);

}  // namespace rl::sketch
