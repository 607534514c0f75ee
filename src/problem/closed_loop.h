// The closed-loop poles of one gain, a pure function of the open loop and
// the gain, so that workers finding the poles of later gains ahead of the
// sweep get what the sweep would.
#pragma once

#include <span>

#include "problem/open_loop.h"
#include "problem/roots.h"

namespace rl::problem {

// The characteristic polynomial ghDen + gain x ghNum.
Polynomial characteristicOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain);

// The roots of the characteristic polynomial ghDen + gain x ghNum, in the
// order the root finder found them, completed when `completion` says so.
Roots closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain,
                        RootCompletion completion = RootCompletion::Off);

inline Roots closedLoopPolesOf(const OpenLoop& gh, float gain) {
  return closedLoopPolesOf(gh.num, gh.den, gain, gh.completion);
}

// The poles of each of `gains` into the record poles[i] points at, as the
// form above gives them one gain at a time, bit for bit; the roots of many
// gains are found side by side (numerics::findRootsOfMany). There must be
// as many records as gains, each holding zeros from its count up, as every
// Roots does; none of them is copied.
void closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen,
                       std::span<const float> gains, std::span<Roots* const> poles,
                       RootCompletion completion = RootCompletion::Off);

}  // namespace rl::problem
