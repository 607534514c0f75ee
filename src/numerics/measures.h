// Measures of points of the s-plane: the angle of a point and the tidying of
// negligible parts of computed roots.
//
// Index convention: every array is 0-based. Slot i of a root list (counted
// from 1) is index i-1 here.
#pragma once

#include <cstdint>
#include <span>

namespace rl::numerics {

// Angle of re + j im in degrees, in (-90, 270]. A real part below 1.0E-10 in
// magnitude puts the point on the imaginary axis: 0 at the origin, 90 above,
// 270 below. Otherwise atan(im/re) * 57.29578, formed in double and rounded
// to float once, plus 180 (a float sum) when re < 0.
float angleInDegrees(float re, float im);

// For each of the n roots rr[i] + j ri[i] in increasing i: clears a part
// whose magnitude is at most 1.0E-4 of the root's modulus. The pass ends at
// the first root with both parts at most 1.0E-4 in magnitude, leaving it and
// every later root unchanged. The modulus is formed in double, so the
// kRootNotFound marker passes unchanged. A negative n or spans shorter than n
// leave the roots untouched.
void tidyRoots(std::span<float> rr, std::span<float> ri, std::int16_t n);

}  // namespace rl::numerics
