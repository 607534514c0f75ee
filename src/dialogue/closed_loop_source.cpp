#include "dialogue/closed_loop_source.h"

#include <algorithm>
#include <vector>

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

// What finding one gain's poles leaves in the state, found ahead of the
// sweep. Only the slots the closed-loop order reaches are carried: the
// characteristicPolynomial, the finder input and the roots of one gain are written no
// further, so the slots beyond keep, in the sweep's state, what they held,
// as they do when the sweep finds the poles itself.
// The arrays are left uninitialised: only what a worker wrote is read.
struct GainPoles {
  float gain = 0;
  struct {
    std::int16_t order = 0;
    std::array<float, kSlots> c;
  } closedLoop;
  std::array<float, kSlots> rootRe, rootIm, finderRe, finderIm;
  textio::RecordText block;  // formatted only when the sweep is listed

  void copyFrom(const RunState& s) { carry(s, *this); }
  void copyTo(RunState& s) const { carry(*this, s); }

 private:
  template <class From, class To>
  static void carry(const From& from, To& to) {
    const int n = usableOrder(from.closedLoop.order);
    to.closedLoop.order = from.closedLoop.order;
    copySlots(from.closedLoop.c, to.closedLoop.c, n + 1);
    copySlots(from.finderRe, to.finderRe, n + 1);
    copySlots(from.finderIm, to.finderIm, n + 1);
    copySlots(from.rootRe, to.rootRe, n);
    copySlots(from.rootIm, to.rootIm, n);
  }
  static void copySlots(const std::array<float, kSlots>& from, std::array<float, kSlots>& to,
                        int n) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) to[i] = from[i];
  }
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
        rule_(st),
        gain_(st.currentGain),
        left_(st.points),
        scratch_(copies(st, workers)),
        map_(
            shapeFor(st, listed, workers), [this](GainPoles& g) { return fill(g); },
            [this](GainPoles& g, std::size_t w) { work(g, w); }) {}

  // False when the sweep has no more gains.
  bool next(RunState& st) {
    current_ = map_.next();
    if (current_ == nullptr) return false;
    st.currentGain = current_->gain;
    current_->copyTo(st);
    return true;
  }
  void list(Dialogue& d) const { d.listClosedLoop(current_->block); }

 private:
  // Each worker solves on a state of its own holding the open loop.
  static std::vector<std::unique_ptr<RunState>> copies(const RunState& st, std::size_t n) {
    std::vector<std::unique_ptr<RunState>> states;
    for (std::size_t w = 0; w < n; ++w) states.push_back(std::make_unique<RunState>(st));
    return states;
  }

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
    gain_ = gainAfter(gain_, rule_);
    g.gain = gain_;
    return true;
  }

  void work(GainPoles& g, std::size_t worker) {
    RunState& s = *scratch_[worker];
    s.currentGain = g.gain;
    findClosedLoopPoles(s);
    g.copyFrom(s);
    if (listed_) formatClosedLoopBlock(s, sketch_, g.block);
  }

  const bool listed_;
  const bool sketch_;
  const RunState& rule_;  // increment and multiplier
  float gain_;
  int left_;
  std::vector<std::unique_ptr<RunState>> scratch_;
  const GainPoles* current_ = nullptr;
  parallel::OrderedParallelMap<GainPoles> map_;  // last: its workers use the members above
};

ClosedLoopSource::ClosedLoopSource(Dialogue& d) : d_(d) {
  const RunState& st = d.state();
  const std::size_t workers = workersFor(d.services().threads, st.points, sweepOrder(st));
  if (workers > 0)
    ahead_ = std::make_unique<Ahead>(st, st.outputDestination != 0, d.services().sketch, workers);
}

ClosedLoopSource::~ClosedLoopSource() = default;

void ClosedLoopSource::next() {
  RunState& st = d_.state();
  // Called beyond the gains the sweep was made for, it goes on one gain at
  // a time from where the gains found ahead ended.
  if (ahead_ && ahead_->next(st)) return;
  ahead_.reset();
  st.currentGain = gainAfter(st.currentGain, st);
  d_.closedLoopPoles();
}

void ClosedLoopSource::list() {
  if (ahead_)
    ahead_->list(d_);
  else
    d_.listClosedLoop();
}

}  // namespace rl::dialogue
