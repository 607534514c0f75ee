// The gains of one sweep and their closed-loop poles, taken in gain order.
//
// A short sweep, or one allowed a single thread, finds each gain's poles
// when the sweep reaches it, exactly as closedLoopPoles() does. A sweep long
// enough to pay for threads hands the gains, computed first by the gain rule
// in order, to worker threads that find the poles (and format the listing
// block) of bounded batches ahead of the sweep; the sweep takes them back in
// gain order and draws and lists them itself, so the state, the listing and
// the screen are the same bit for bit either way.
#pragma once

#include <cstddef>
#include <memory>

#include "dialogue/dialogue.h"

namespace rl::dialogue {

class ClosedLoopSource {
 public:
  // The sweep of d's state as it stands: st.points gains after
  // st.currentGain, on up to d.services().threads worker threads.
  explicit ClosedLoopSource(Dialogue& d);
  ~ClosedLoopSource();
  ClosedLoopSource(const ClosedLoopSource&) = delete;
  ClosedLoopSource& operator=(const ClosedLoopSource&) = delete;

  // The next gain into the state: the current gain by the rule, and the
  // closed-loop polynomial, finder input and root arrays as
  // closedLoopPoles() leaves them. At most st.points calls.
  void next();
  // That gain's block on the listing unit, as listClosedLoop() writes it.
  void list();

 private:
  class Ahead;
  Dialogue& d_;
  std::unique_ptr<Ahead> ahead_;
};

// Work units (gains x (order + 1)^2) below which threads cost more than they
// save, and the worker threads for a sweep of that size: 0 means none.
inline constexpr long kWorkWorthThreads = 100000;
std::size_t workersFor(int threads, int points, int order);

}  // namespace rl::dialogue
