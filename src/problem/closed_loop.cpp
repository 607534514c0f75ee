#include "problem/closed_loop.h"

#include "numerics/polynomial_algebra.h"

namespace rl::problem {

Roots closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain,
                        RootCompletion completion) {
  Polynomial characteristic;
  numerics::characteristicPolynomial(ghDen.c, ghDen.order, ghNum.c, ghNum.order, gain,
                                     characteristic.c, characteristic.order);
  return rootsOf(characteristic, completion);
}

}  // namespace rl::problem
