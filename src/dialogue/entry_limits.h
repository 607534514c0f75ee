// The limits a problem must keep so that every polynomial, typed, read from
// a problem file or formed as the open loop G(s)H(s), fits the 101
// coefficient slots.
#pragma once

#include <algorithm>

#include "dialogue/run_state.h"
#include "problem/roots.h"

namespace rl::dialogue {

using problem::kMaxOrder;
using problem::orderFits;

// Order of a factored polynomial; a negative count counts as none.
constexpr int factoredOrder(int realRoots, int pairs) {
  return std::max(realRoots, 0) + 2 * std::max(pairs, 0);
}

// True when both open-loop products of the problem fit.
constexpr bool openLoopFits(const RunState& st) {
  return st.problem.gNum.order + st.problem.hNum.order <= kMaxOrder &&
         st.problem.gDen.order + st.problem.hDen.order <= kMaxOrder;
}

}  // namespace rl::dialogue
