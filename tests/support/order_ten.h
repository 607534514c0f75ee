// The order-10 open loop the benchmarks run on, large enough to show the cost
// of a realistic problem:
// GH = (s+1)(s+3) / (s (s+2)(s+4)(s+5)(s+6)(s+7)(s^2+2s+5)(s^2+4s+8)).
#pragma once

#include <array>

#include "numerics/polynomial.h"
#include "numerics/polynomial_algebra.h"

namespace rl::testing {

struct OpenLoop {
  numerics::Polynomial num;
  numerics::Polynomial den;
};

inline OpenLoop orderTenOpenLoop() {
  OpenLoop gh;
  const std::array<float, 2> zeros = {-1.0f, -3.0f};
  const std::array<float, 6> poles = {0.0f, -2.0f, -4.0f, -5.0f, -6.0f, -7.0f};
  // The complex pole pairs -1 +/- 2j and -2 +/- 2j; the numerator has none.
  const std::array<float, 2> pairRe = {-1.0f, -2.0f};
  const std::array<float, 2> pairIm = {2.0f, 2.0f};
  numerics::polynomialFromRoots(zeros, pairRe, pairIm, 2, 0, gh.num.c, gh.num.order);
  numerics::polynomialFromRoots(poles, pairRe, pairIm, 6, 2, gh.den.c, gh.den.order);
  return gh;
}

}  // namespace rl::testing
