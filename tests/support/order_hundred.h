// The order-100 open loop the benchmarks and the parallel-sweep tests run
// on: GH = 1 / (s^100 + 1), its poles spread around the unit circle, where
// the root finder leaves some closed-loop poles unfound at many gains.
#pragma once

#include "numerics/polynomial.h"
#include "support/order_ten.h"

namespace rl::testing {

inline OpenLoop orderHundredOpenLoop() {
  OpenLoop gh;
  gh.num.order = 0;
  gh.num.c[0] = 1.0f;
  gh.den.order = 100;
  gh.den.c[0] = 1.0f;
  gh.den.c[100] = 1.0f;
  return gh;
}

}  // namespace rl::testing
