#pragma once

// Checks of each listed value against the equation that defines it, made
// after the value is computed and before it is returned, so that a wrong
// decision of the root finder cannot put a value in the listing that the
// open loop does not have.

#include "sketch/sketch_parts.h"
#include "sketch/uncertain_poly.h"

namespace rl::sketch {

// Largest residual accepted, relative to the size of the terms summed.
inline constexpr long double kCheckResidual = 1e-9L;

// F(x) = D'/D - N'/N = (N D' - N' D)/(N D) on the real axis, in product form
// from the distinct roots, and its derivative.
long double logSlope(const DistinctRoots& zeros, const DistinctRoots& poles, long double x);
long double logSlopeDerivative(const DistinctRoots& zeros, const DistinctRoots& poles,
                               long double x);

// K = -D/N on the real axis, in product form.
long double gainOf(const DistinctRoots& zeros, const DistinctRoots& poles, long double numLead,
                   long double denLead, long double x);

// A break point is a real root of N D' - N' D (F vanishes to within its
// terms) where K = -D/N is finite, positive and equal to its gain; K rises
// and then falls across it for a breakaway, falls and then rises for a
// break-in (F sampled at sigma -+ halfWidth), and keeps its trend only at an
// inflection, where F' vanishes too.
bool isBreakPoint(const DistinctRoots& zeros, const DistinctRoots& poles, long double numLead,
                  long double denLead, const BreakPoint& b, double halfWidth);

// Both the real and the imaginary part of D(jw) + K N(jw) vanish, K > 0, w >= 0.
bool isAxisCrossing(const UncertainPoly& num, const UncertainPoly& den, const AxisCrossing& c);

// A finite end of a real-axis segment is a real pole or zero.
bool isSegmentBoundary(double x, const DistinctRoots& zeros, const DistinctRoots& poles);

}  // namespace rl::sketch
