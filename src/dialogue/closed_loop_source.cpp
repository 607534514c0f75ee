#include "dialogue/closed_loop_source.h"

#include <algorithm>

#include "listing/closed_loop_listing.h"
#include "parallel/ordered_parallel_map.h"
#include "problem/closed_loop.h"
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

long workPerGain(int order) {
  const long n = std::max(order, 0) + 1L;
  return n * n;
}

// The closed loop's order: that of the larger open-loop polynomial; one the
// slots cannot hold has no roots to find.
int sweepOrder(const problem::OpenLoop& gh) {
  const auto found = [](const problem::Polynomial& p) {
    return problem::orderFits(p.order) ? p.order : 0;
  };
  return std::max(found(gh.num), found(gh.den));
}

std::size_t batchSizeFor(int order) {
  const long size = kWorkPerBatch / workPerGain(order);
  return std::clamp(static_cast<std::size_t>(std::max(size, 1L)), kMinBatch, kMaxBatch);
}

}  // namespace

std::size_t workersFor(int threads, int points, int order) {
  if (threads <= 1 || points <= 0) return 0;
  const long work = static_cast<long>(points) * workPerGain(order);
  if (work < kWorkWorthThreads) return 0;
  const std::size_t batches =
      (static_cast<std::size_t>(points) + batchSizeFor(order) - 1) / batchSizeFor(order);
  const auto worthStarting = static_cast<std::size_t>(work / kWorkPerWorker);
  return std::min({static_cast<std::size_t>(threads), batches, worthStarting});
}

class ClosedLoopSource::Ahead {
 public:
  Ahead(const problem::OpenLoop& gh, const problem::GainSweep& sweep, float gain, bool listed,
        bool sketch, std::size_t workers)
      : listed_(listed),
        sketch_(sketch),
        ghNum_(gh.num),
        ghDen_(gh.den),
        increment_(sweep.increment),
        multiplier_(sweep.multiplier),
        gain_(gain),
        left_(sweep.points),
        map_(
            shapeFor(gh, sweep.points, listed, workers), [this](SweptGain& g) { return fill(g); },
            [this](SweptGain& g, std::size_t) { work(g); }) {}

  // Null when the sweep has no more gains.
  const SweptGain* next() { return map_.next(); }

 private:
  static parallel::ParallelShape shapeFor(const problem::OpenLoop& gh, int points, bool listed,
                                          std::size_t workers) {
    const int order = sweepOrder(gh);
    const std::size_t size = batchSizeFor(order);
    const std::size_t batches = (static_cast<std::size_t>(points) + size - 1) / size;
    const std::size_t lines = listed ? static_cast<std::size_t>(order) + 4 : 0;
    const std::size_t itemBytes = sizeof(SweptGain) + lines * kListedLineBytes;
    const std::size_t ahead = std::max(kBatchesPerWorker * workers, kAheadBytes / itemBytes / size);
    return {workers, size, std::min(batches, ahead)};
  }

  bool fill(SweptGain& g) {
    if (left_ <= 0) return false;
    --left_;
    gain_ = problem::gainAfter(gain_, increment_, multiplier_);
    g.gain = gain_;
    return true;
  }

  void work(SweptGain& g) const {
    g.poles = problem::closedLoopPolesOf(ghNum_, ghDen_, g.gain);
    g.listedAhead = listed_;
    if (listed_) listing::formatClosedLoopBlock(g.gain, g.poles, sketch_, g.block);
  }

  const bool listed_;
  const bool sketch_;
  // Copies, so that the workers share nothing the dialogue may write.
  const problem::Polynomial ghNum_, ghDen_;
  const float increment_, multiplier_;
  float gain_;
  int left_;
  parallel::OrderedParallelMap<SweptGain> map_;  // last: its workers use the members above
};

ClosedLoopSource::ClosedLoopSource(const problem::OpenLoop& openLoop,
                                   const problem::GainSweep& sweep, float gain, int threads,
                                   bool listed, bool sketch)
    : openLoop_(openLoop), sweep_(sweep) {
  const std::size_t workers = workersFor(threads, sweep.points, sweepOrder(openLoop));
  if (workers > 0) ahead_ = std::make_unique<Ahead>(openLoop, sweep, gain, listed, sketch, workers);
}

ClosedLoopSource::~ClosedLoopSource() = default;

const SweptGain& ClosedLoopSource::next(float gain) {
  if (ahead_) {
    if (const SweptGain* g = ahead_->next()) return *g;
    ahead_.reset();
  }
  here_.gain = problem::gainAfter(gain, sweep_);
  here_.poles = problem::closedLoopPolesOf(openLoop_, here_.gain);
  return here_;
}

}  // namespace rl::dialogue
