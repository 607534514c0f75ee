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

// p = N D' - N' D. A break point is a real root of p where K = -D/N is finite,
// positive and equal to its gain; p changes sign across it from - to + for a
// breakaway and from + to - for a break-in (sampled at sigma -+ halfWidth),
// and keeps its sign only at an inflection, where p' vanishes too.
bool isBreakPoint(const UncertainPoly& p, const UncertainPoly& num, const UncertainPoly& den,
                  const BreakPoint& b, double halfWidth);

// Both the real and the imaginary part of D(jw) + K N(jw) vanish, K > 0, w >= 0.
bool isAxisCrossing(const UncertainPoly& num, const UncertainPoly& den, const AxisCrossing& c);

// A finite end of a real-axis segment is a real pole or zero.
bool isSegmentBoundary(double x, const DistinctRoots& zeros, const DistinctRoots& poles);

}  // namespace rl::sketch
