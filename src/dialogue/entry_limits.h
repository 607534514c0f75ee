// The limits a problem must keep so that every polynomial, typed, read from
// a problem file or formed as the open loop G(s)H(s), fits the 101
// coefficient slots.
#pragma once

#include <algorithm>

#include "dialogue/run_state.h"

namespace rl::dialogue {

inline constexpr int kMaxOrder = kSlots - 1;

constexpr bool orderFits(int order) {
  return order >= 0 && order <= kMaxOrder;
}

// Order of a factored polynomial; a negative count counts as none.
constexpr int factoredOrder(int realRoots, int pairs) {
  return std::max(realRoots, 0) + 2 * std::max(pairs, 0);
}

// True when both open-loop products of the problem fit.
constexpr bool openLoopFits(const RunState& st) {
  return st.gNum.order + st.hNum.order <= kMaxOrder && st.gDen.order + st.hDen.order <= kMaxOrder;
}

}  // namespace rl::dialogue
