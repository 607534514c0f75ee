// The gains of one sweep and their closed-loop poles, taken in gain order.
//
// A short sweep, or one allowed a single thread, finds each gain's poles
// when the sweep reaches it. A sweep long enough to pay for threads hands
// the gains, computed first by the gain rule in order, to worker threads that
// find the poles (and format the listing block) of bounded batches ahead of
// the sweep; the sweep takes them back in gain order and draws and lists them
// itself, so the listing and the screen are the same bit for bit either way.
#pragma once

#include <cstddef>
#include <memory>

#include "problem/gain_sweep.h"
#include "problem/open_loop.h"
#include "problem/roots.h"
#include "textio/record_text.h"

namespace rl::dialogue {

// One gain of the sweep and its closed-loop poles as the root finder left
// them, with the gain's listing block when a worker formatted it ahead.
struct SweptGain {
  float gain = 0;
  problem::Roots poles;
  bool listedAhead = false;
  textio::RecordText block;  // the listing block when listedAhead
};

class ClosedLoopSource {
 public:
  // The sweep's points gains after `gain` over the open loop, on up to
  // `threads` worker threads; `listed` asks the workers to format each
  // gain's block too, with the damping columns when `sketch`. The open loop
  // and the sweep must outlive the source.
  ClosedLoopSource(const problem::OpenLoop& openLoop, const problem::GainSweep& sweep, float gain,
                   int threads, bool listed, bool sketch);
  ~ClosedLoopSource();
  ClosedLoopSource(const ClosedLoopSource&) = delete;
  ClosedLoopSource& operator=(const ClosedLoopSource&) = delete;

  // The gain after `gain` by the rule and its poles. Beyond the gains the
  // sweep was made for, it goes on one gain at a time. The result stays
  // valid until the following call: nothing of it is copied.
  const SweptGain& next(float gain);

 private:
  class Ahead;
  const problem::OpenLoop& openLoop_;
  const problem::GainSweep& sweep_;
  std::unique_ptr<Ahead> ahead_;
  SweptGain here_;  // a gain found on the sweep's own thread
};

// Work units (gains x (order + 1)^2) below which threads cost more than they
// save; the work each worker started should have at least (about a
// millisecond of root finding, against some tens of microseconds to start
// and wake a thread); and the worker threads for a sweep of that size, at
// most `threads`: 0 means none.
inline constexpr long kWorkWorthThreads = 100000;
inline constexpr long kWorkPerWorker = 50000;
std::size_t workersFor(int threads, int points, int order);

}  // namespace rl::dialogue
