// Polynomial root finder: Newton's method in complex double precision from
// a fixed start, with step reduction, deflation and a linear remainder.
//
// Index convention: every array is 0-based. Slot i of a coefficient or root
// list (counted from 1) is index i-1 here. Unlike Polynomial, the root finder
// takes its coefficients constant term first: index 0 holds the constant
// term, index n the coefficient of s^n (ConstantFirst, constant_first.h).
#pragma once

#include <cstdint>
#include <span>

#include "numerics/constant_first.h"
#include "numerics/polynomial.h"

namespace rl::numerics {

// Finds the n roots of the polynomial with coefficients c (n+1 of each part,
// constant first) and stores them in rr + j ri (n entries), rounded to
// float.
//
// Roots at the origin are split off first and take the highest indices; this
// is the only change made to c's storage (shifted down, zero-filled at the
// top).
// The other roots are found one at a time from the fixed start 0.1 + 1.0j,
// each taking the next index down, and the root of the final linear factor
// takes index 0. Roots are neither sorted nor paired. When the search ends early (iteration limit,
// step reduction exhausted with a large residual, a zero derivative, or a zero leading coefficient
// in the linear remainder) the roots not found hold kRootNotFound in both parts.
//
// n = 0 writes nothing. A negative n, an n above kMaxWorkOrder, or spans too
// short for n leave every argument untouched.
void findRoots(ConstantFirst<float> c, std::span<float> rr, std::span<float> ri, std::int16_t n,
               std::int16_t iterationLimit, float residualTolerance, float stepTolerance);

// The value of a polynomial at one point, as evaluatePolynomial gives it.
struct Residual {
  double fr = 0.0;  // real part of F(z)
  double fi = 0.0;  // imaginary part of F(z)
  double f2 = 0.0;  // |F(z)|^2
};

// Evaluates F(z) for z = x + j y and the m coefficients c (constant first,
// double). Leaves z^0 .. z^(m-1) in p + j q, built by the real
// recurrence z^k = 2x z^(k-1) - |z|^2 z^(k-2). The root finder's own
// evaluation; exposed so that it can be checked on its own. Requires m >= 1
// and every span to hold at least m entries; otherwise returns zero and
// writes nothing.
Residual evaluatePolynomial(double x, double y, ConstantFirst<const double> c, int m,
                            std::span<double> p, std::span<double> q);

}  // namespace rl::numerics
