// The closed-loop poles of one gain, a pure function of the open loop and
// the gain, so that workers finding the poles of later gains ahead of the
// sweep get what the sweep would.
#pragma once

#include "problem/open_loop.h"
#include "problem/roots.h"

namespace rl::problem {

// The roots of the characteristic polynomial ghDen + gain x ghNum, in the
// order the root finder found them, completed when `completion` says so.
Roots closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain,
                        RootCompletion completion = RootCompletion::Off);

inline Roots closedLoopPolesOf(const OpenLoop& gh, float gain) {
  return closedLoopPolesOf(gh.num, gh.den, gain, gh.completion);
}

}  // namespace rl::problem
