#include "dialogue/closed_loop_source.h"

#include <algorithm>

#include "dialogue/closed_loop.h"
#include "dialogue/root_finder_call.h"
#include "parallel/ordered_parallel_map.h"
#include "textio/record_text.h"

namespace rl::dialogue {
namespace {

// Batches are sized so that one holds about this much work, between the
// bounds below: big enough that handing one over costs little against it,
// small enough that the workers share a short sweep.
constexpr long kWorkPerBatch = 8192;
constexpr std::size_t kMinBatch = 2;
constexpr std::size_t kMaxBatch = 64;
// Gains found ahead of the sweep: at least two batches per worker (one
// being worked on, one waiting), and as many more as fit in this many bytes,
// so that a worker the system holds up for a while does not keep the others
// waiting for the sweep to catch up.
constexpr std::size_t kBatchesPerWorker = 2;
constexpr std::size_t kAheadBytes = std::size_t{4} << 20;
// About what one listed line of a gain's block holds, line end included.
constexpr std::size_t kListedLineBytes = 72;

// One gain found ahead of the sweep.
struct GainPoles {
  float gain = 0;
  Roots poles;
  textio::RecordText block;  // formatted only when the sweep is listed
};

long workPerGain(int order) {
  const long n = std::max(order, 0) + 1L;
  return n * n;
}

// The closed loop's order: that of the larger open-loop polynomial.
int sweepOrder(const RunState& st) {
  return std::max(usableOrder(st.ghNum.order), usableOrder(st.ghDen.order));
}

std::size_t batchSizeFor(int order) {
  const long size = kWorkPerBatch / workPerGain(order);
  return std::clamp(static_cast<std::size_t>(std::max(size, 1L)), kMinBatch, kMaxBatch);
}

}  // namespace

std::size_t workersFor(int threads, int points, int order) {
  if (threads <= 1 || points <= 0) return 0;
  if (static_cast<long>(points) * workPerGain(order) < kWorkWorthThreads) return 0;
  const std::size_t batches =
      (static_cast<std::size_t>(points) + batchSizeFor(order) - 1) / batchSizeFor(order);
  return std::min(static_cast<std::size_t>(threads), batches);
}

class ClosedLoopSource::Ahead {
 public:
  Ahead(const RunState& st, bool listed, bool sketch, std::size_t workers)
      : listed_(listed),
        sketch_(sketch),
        ghNum_(st.ghNum),
        ghDen_(st.ghDen),
        increment_(st.increment),
        multiplier_(st.multiplier),
        gain_(st.currentGain),
        left_(st.points),
        map_(
            shapeFor(st, listed, workers), [this](GainPoles& g) { return fill(g); },
            [this](GainPoles& g, std::size_t) { work(g); }) {}

  // Null when the sweep has no more gains.
  const GainPoles* next() { return map_.next(); }

 private:
  static parallel::ParallelShape shapeFor(const RunState& st, bool listed, std::size_t workers) {
    const int order = sweepOrder(st);
    const std::size_t size = batchSizeFor(order);
    const std::size_t batches = (static_cast<std::size_t>(st.points) + size - 1) / size;
    const std::size_t lines = listed ? static_cast<std::size_t>(order) + 4 : 0;
    const std::size_t itemBytes = sizeof(GainPoles) + lines * kListedLineBytes;
    const std::size_t ahead = std::max(kBatchesPerWorker * workers, kAheadBytes / itemBytes / size);
    return {workers, size, std::min(batches, ahead)};
  }

  bool fill(GainPoles& g) {
    if (left_ <= 0) return false;
    --left_;
    gain_ = gainAfter(gain_, increment_, multiplier_);
    g.gain = gain_;
    return true;
  }

  void work(GainPoles& g) const {
    g.poles = closedLoopPolesOf(ghNum_, ghDen_, g.gain);
    if (listed_) formatClosedLoopBlock(g.gain, g.poles, sketch_, g.block);
  }

  const bool listed_;
  const bool sketch_;
  // Copies, so that the workers share nothing the dialogue may write.
  const Polynomial ghNum_, ghDen_;
  const float increment_, multiplier_;
  float gain_;
  int left_;
  parallel::OrderedParallelMap<GainPoles> map_;  // last: its workers use the members above
};

ClosedLoopSource::ClosedLoopSource(const RunState& st, int threads, bool listed, bool sketch)
    : st_(st), listed_(listed) {
  const std::size_t workers = workersFor(threads, st.points, sweepOrder(st));
  if (workers > 0) ahead_ = std::make_unique<Ahead>(st, listed, sketch, workers);
}

ClosedLoopSource::~ClosedLoopSource() = default;

SweptGain ClosedLoopSource::next(float gain) {
  if (ahead_) {
    if (const GainPoles* g = ahead_->next())
      return {g->gain, g->poles, listed_ ? &g->block : nullptr};
    ahead_.reset();
  }
  const float after = gainAfter(gain, st_.increment, st_.multiplier);
  return {after, closedLoopPolesOf(st_.ghNum, st_.ghDen, after), nullptr};
}

}  // namespace rl::dialogue
