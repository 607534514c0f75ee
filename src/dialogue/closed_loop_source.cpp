#include "dialogue/closed_loop_source.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "listing/closed_loop_listing.h"
#include "parallel/ordered_parallel_map.h"
#include "problem/closed_loop.h"
#include "textio/disk_file.h"
#include "textio/record_text.h"

namespace rl::dialogue {
namespace {

// Batches are sized so that one holds about this much work, between the
// bounds below: big enough that handing one over costs little against it,
// small enough that the workers share a short sweep. A batch's poles are
// found side by side, eight at a time on a processor with AVX-512, so a
// batch of fewer gains leaves lanes idle: at order 100, batches of two took
// three times as long a gain as batches of eight.
constexpr long kWorkPerBatch = 8192;
constexpr std::size_t kMinBatch = 8;
constexpr std::size_t kMaxBatch = 64;
// Gains found ahead of the sweep: at least two batches per worker (one
// being worked on, one waiting), and as many more as fit in this many bytes,
// so that a worker the system holds up for a while does not keep the others
// waiting for the sweep to catch up.
constexpr std::size_t kBatchesPerWorker = 2;
constexpr std::size_t kAheadBytes = std::size_t{4} << 20;
// About what one listed line of a gain's block holds, line end included.
constexpr std::size_t kListedLineBytes = 72;
// How many gains ahead of the one taken the sweep's reads are fetched, and
// the poles' parts one cache line holds.
constexpr std::size_t kPrefetchDistance = 4;
constexpr std::size_t kFloatsPerLine = 16;
constexpr std::size_t kPlacesPerLine = 64 / sizeof(draw::Place);

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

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

bool workersOutpaceListing(std::size_t workers, int order) {
  const auto listed = static_cast<long>((std::max(order, 0) + 4) * kListedLineBytes);
  return static_cast<long>(workers) * listed >= kCopiedBytesPerWorkUnit * workPerGain(order);
}

class ClosedLoopSource::Ahead {
 public:
  Ahead(const problem::OpenLoop& gh, const problem::GainSweep& sweep, float gain, ListingPlan plan,
        std::size_t workers)
      : plan_(std::move(plan)),
        ghNum_(gh.num),
        ghDen_(gh.den),
        completion_(gh.completion),
        increment_(sweep.increment),
        multiplier_(sweep.multiplier),
        gain_(gain),
        left_(sweep.points),
        order_(sweepOrder(gh)),
        shape_(shapeFor(gh, sweep.points, plan_.listed, workers)),
        scratch_(workers),
        pieces_(plan_.toFileLines ? piecesFor(gh, shape_, plan_.mayWriteBehind) : 0),
        found_(shape_.batchesAhead),
        map_(
            shape_, [this](SweptGain& g) { return fill(g); },
            [this](SweptGain& g, std::size_t worker) { work(g, worker); }) {}

  // Null when the sweep has no more gains.
  const SweptGain* next() {
    SweptGain* g = map_.next();
    if (g == nullptr) return g;
    if (g->listed == ListedAhead::AsFileLines) {
      const Piece& piece = pieceAt(g->sequence);
      g->lines = std::string_view(piece.bytes).substr(g->offset, g->lines.size());
      const bool placed = piece.placedAt >= 0 && g->offset + g->lines.size() <= piece.placedBytes;
      g->placedAt = placed ? piece.placedAt + static_cast<long long>(g->offset) : -1;
    }
    const std::size_t index = g->sequence % shape_.batchSize;
    if (index + kPrefetchDistance < shape_.batchSize) prefetchAhead(*g, g[kPrefetchDistance]);
    return g;
  }

 private:
  // The bytes of one batch's blocks, apart from every other batch's, so
  // that two workers never write one cache line; and where they were
  // placed in the file, if they were.
  struct alignas(64) Piece {
    std::string bytes;
    std::size_t blockBytes = 0;  // the length of its first block
    bool even = true;            // all its blocks are in it, each of that length
    long long placedAt = -1;
    std::size_t placedBytes = 0;  // of bytes, from the first, in the file
  };
  // What the workers find of one batch: its gains' poles and blocks of
  // records, and the places of its markers one gain after another (the
  // sweep draws a batch's markers from where they are). Made by the first
  // worker to need it, so that its memory is first touched there and not by
  // the sweep's thread, and kept for the batches after it in its place.
  struct Found {
    std::vector<problem::Roots> poles;
    std::vector<textio::RecordText> blocks;
    std::vector<draw::Place> places;
  };
  // A worker's own block, formatted in memory that stays in its cache.
  struct alignas(64) Scratch {
    textio::RecordText block;
    std::size_t placesUsed = 0;  // of the places of the batch it works on
  };

  static parallel::ParallelShape shapeFor(const problem::OpenLoop& gh, int points, bool listed,
                                          std::size_t workers) {
    const int order = sweepOrder(gh);
    const std::size_t size = batchSizeFor(order);
    const std::size_t batches = (static_cast<std::size_t>(points) + size - 1) / size;
    const std::size_t lines = listed ? static_cast<std::size_t>(order) + 4 : 0;
    // A gain in hand: its item, its poles and markers where its worker keeps
    // them, and its listed lines.
    const std::size_t itemBytes = sizeof(SweptGain) + sizeof(problem::Roots) +
                                  static_cast<std::size_t>(order) * sizeof(draw::Place) +
                                  lines * kListedLineBytes;
    const std::size_t ahead = std::max(kBatchesPerWorker * workers, kAheadBytes / itemBytes / size);
    return {workers, size, std::min(batches, ahead)};
  }

  // Pieces for the batches in hand and for those whose bytes the file may
  // still hold unwritten: a file buffer's worth, and one more, and, when it
  // writes behind, the buffers still to write.
  static std::size_t piecesFor(const problem::OpenLoop& gh, const parallel::ParallelShape& shape,
                               bool writesBehind) {
    const std::size_t lines = static_cast<std::size_t>(sweepOrder(gh)) + 4;
    const std::size_t pieceBytes = shape.batchSize * lines * kListedLineBytes;
    const std::size_t buffers = writesBehind ? 1 + textio::WritesBehind::kDepth : 1;
    return shape.batchesAhead + 2 + buffers * textio::DiskFile::kBufferSize / pieceBytes;
  }

  // A later gain of the batch being taken: what the sweep reads of it was
  // written on another processor, and reading it there cold was a tenth of
  // the sweep's thread. The batch is done, so the gain is there to read; a
  // stream's last batch may end before it, and then the place is unused.
  // With its markers worked out, the sweep reads them, not the poles: the
  // places that far ahead of the gain taken, in its batch's places.
  void prefetchAhead(const SweptGain& taken, const SweptGain& later) const {
    __builtin_prefetch(&later.gain);
    const Found& found = found_[taken.sequence / shape_.batchSize % found_.size()];
    if (plan_.marks) {
      if (taken.marks.poles < 0) return;
      const std::vector<draw::Place>& at = found.places;
      const auto next = static_cast<std::size_t>(taken.marks.at - at.data()) +
                        static_cast<std::size_t>(taken.marks.mapped);
      const std::size_t ahead = next + kPrefetchDistance * static_cast<std::size_t>(order_);
      for (std::size_t j = ahead; j < std::min(at.size(), ahead + 2 * kPlacesPerLine);
           j += kPlacesPerLine)
        __builtin_prefetch(&at[j]);
      return;
    }
    const problem::Roots& poles =
        found.poles[taken.sequence % shape_.batchSize + kPrefetchDistance];
    for (std::size_t j = 0; j < static_cast<std::size_t>(order_); j += kFloatsPerLine) {
      __builtin_prefetch(&poles.re[j]);
      __builtin_prefetch(&poles.im[j]);
    }
  }

  Piece& pieceAt(std::size_t sequence) {
    return pieces_[sequence / shape_.batchSize % pieces_.size()];
  }
  std::string& pieceOf(std::size_t sequence) { return pieceAt(sequence).bytes; }

  bool fill(SweptGain& g) {
    if (left_ <= 0) return false;
    --left_;
    gain_ = problem::gainAfter(gain_, increment_, multiplier_);
    g.gain = gain_;
    g.sequence = filled_++;
    const std::size_t index = g.sequence % shape_.batchSize;
    g.endsBatch = index + 1 == shape_.batchSize || left_ == 0;
    // The batch's piece is about to be written again: the file lets go of
    // what it still holds of it first.
    if (plan_.toFileLines && index == 0 && !pieceOf(g.sequence).empty())
      plan_.release(pieceOf(g.sequence));
    return true;
  }

  Found& foundFor(const SweptGain& g) { return found_[g.sequence / shape_.batchSize % found_.size()]; }

  // The poles of a batch's gains from `first` (at index `index` of it) on,
  // at most kMaxBatch of them, found side by side when the first one's turn
  // comes: the whole batch is filled before a worker starts it, its items
  // lie one after another, and its last one ends it. Each gain's completion
  // waits for its own turn, so that what it throws comes out at that gain.
  void solveAhead(SweptGain& first, std::size_t index, Found& found) {
    std::array<float, kMaxBatch> gains;
    std::array<problem::Roots*, kMaxBatch> poles;
    std::size_t count = 0;
    for (SweptGain* g = &first; index + count < shape_.batchSize && count < kMaxBatch; ++g) {
      gains[count] = g->gain;
      poles[count] = &found.poles[index + count];
      ++count;
      if (g->endsBatch) break;
    }
    problem::closedLoopPolesOf(ghNum_, ghDen_, std::span(gains).first(count),
                               std::span(poles).first(count));
  }

  void work(SweptGain& g, std::size_t worker) {
    Found& found = foundFor(g);
    const std::size_t index = g.sequence % shape_.batchSize;
    if (index == 0) makeRoom(found);
    if (index % kMaxBatch == 0) solveAhead(g, index, found);
    problem::Roots& poles = found.poles[index];
    if (completion_ == problem::RootCompletion::On)
      poles = problem::completed(problem::characteristicOf(ghNum_, ghDen_, g.gain), poles);
    g.poles = &poles;
    if (plan_.marks) markGain(g, found.places, scratch_[worker]);
    g.listed = ListedAhead::No;
    if (!plan_.listed) return;
    if (!plan_.toFileLines) {
      textio::RecordText& block = found.blocks[index];
      listing::formatClosedLoopBlock(g.gain, poles, plan_.sketch, block);
      g.block = &block;
      g.listed = ListedAhead::AsRecords;
      return;
    }
    Piece& p = pieceAt(g.sequence);
    std::string& piece = p.bytes;
    if (index == 0) {
      piece.clear();
      p.even = true;
      p.placedAt = -1;
      p.placedBytes = 0;
    }
    textio::RecordText& block = scratch_[worker].block;
    listing::formatClosedLoopBlock(g.gain, poles, plan_.sketch, block);
    // A block that failed is formatted again by the sweep, which reports it.
    if (block.fault()) {
      p.even = false;
      return;
    }
    const std::string_view bytes = block.asFileLines();
    if (index == 0) {
      piece.reserve(shape_.batchSize * bytes.size());
      p.blockBytes = bytes.size();
    }
    p.even = p.even && bytes.size() == p.blockBytes;
    g.offset = piece.size();
    piece.append(bytes);
    // Its length; next() finds its place again, as the piece may still move.
    g.lines = std::string_view(piece.data() + g.offset, bytes.size());
    g.listed = ListedAhead::AsFileLines;
    if (g.endsBatch) place(p, g.sequence - index);
  }

  // Room for a whole batch in what its workers find, the first time.
  void makeRoom(Found& found) const {
    found.poles.resize(shape_.batchSize);
    if (plan_.listed && !plan_.toFileLines) found.blocks.resize(shape_.batchSize);
    if (plan_.marks) found.places.resize(shape_.batchSize * static_cast<std::size_t>(order_));
  }

  // The gain's markers, their places after those of the gains before it in
  // its batch.
  void markGain(SweptGain& g, std::vector<draw::Place>& at, Scratch& s) const {
    if (g.sequence % shape_.batchSize == 0) s.placesUsed = 0;
    g.marks = view::poleMarks(*plan_.marks, *g.poles, std::span(at).subspan(s.placesUsed));
    if (g.marks.poles >= 0) s.placesUsed += static_cast<std::size_t>(g.marks.mapped);
  }

  // A batch's blocks go where they would be in the file if every block
  // before them had their length: the length the first batch placed had.
  // Two batches so never place over one another, and a block elsewhere
  // than where it belongs is written again by the file.
  void place(Piece& p, std::size_t firstGain) {
    if (!plan_.placed || !p.even || p.bytes.empty()) return;
    std::size_t length = 0;
    if (!blockBytes_.compare_exchange_strong(length, p.blockBytes) && length != p.blockBytes)
      return;
    const long long at =
        plan_.placed->base() + static_cast<long long>(firstGain * p.blockBytes);
    p.placedBytes = plan_.placed->place(p.bytes, at);
    p.placedAt = at;
  }

  const ListingPlan plan_;
  // Copies, so that the workers share nothing the dialogue may write.
  const problem::Polynomial ghNum_, ghDen_;
  const problem::RootCompletion completion_;
  const float increment_, multiplier_;
  float gain_;
  int left_;
  std::size_t filled_ = 0;  // gains handed to the map so far
  const int order_;
  const parallel::ParallelShape shape_;
  std::vector<Scratch> scratch_;  // one for each worker
  std::vector<Piece> pieces_;
  std::vector<Found> found_;  // for each batch in hand, by its place in the map
  std::atomic<std::size_t> blockBytes_{0};  // the length of every block placed
  parallel::OrderedParallelMap<SweptGain> map_;  // last: its workers use the members above
};

ClosedLoopSource::ClosedLoopSource(const problem::OpenLoop& openLoop,
                                   const problem::GainSweep& sweep, float gain, int threads,
                                   ListingPlan plan)
    : openLoop_(openLoop), sweep_(sweep) {
  const int order = sweepOrder(openLoop);
  const std::size_t workers = workersFor(threads, sweep.points, order);
  plan.mayWriteBehind = plan.mayWriteBehind && plan.toFileLines && workers > 0 &&
                        workersOutpaceListing(workers, order);
  writesBehind_ = plan.mayWriteBehind;
  if (workers > 0)
    ahead_ = std::make_unique<Ahead>(openLoop, sweep, gain, std::move(plan), workers);
  else
    togetherLeft_ = sweep.points;
}

ClosedLoopSource::~ClosedLoopSource() = default;

const SweptGain& ClosedLoopSource::next(float gain) {
  // Past the gains found ahead, the source keeps them (and their pieces,
  // which the file may still be writing from) until it goes.
  if (ahead_ && !aheadEnded_) {
    if (const SweptGain* g = ahead_->next()) return *g;
    aheadEnded_ = true;
  }
  if (const SweptGain* g = nextFoundTogether(gain)) return *g;
  here_.gain = problem::gainAfter(gain, sweep_);
  herePoles_ = problem::closedLoopPolesOf(openLoop_, here_.gain);
  here_.poles = &herePoles_;
  return here_;
}

// The gain after `gain` from the group found together, found anew when the
// group is used up or was found after another gain or by another rule; null
// past the sweep's gains. Its completion comes when it is taken, so that
// what that throws comes out at its own gain.
const SweptGain* ClosedLoopSource::nextFoundTogether(float gain) {
  if (togetherLeft_ <= 0) return nullptr;
  const bool follows = togetherNext_ > 0 && togetherNext_ < togetherCount_ &&
                       sameBits(together_[togetherNext_ - 1].gain, gain) &&
                       sameBits(togetherRule_.increment, sweep_.increment) &&
                       sameBits(togetherRule_.multiplier, sweep_.multiplier);
  if (!follows) findTogether(gain);
  --togetherLeft_;
  const std::size_t i = togetherNext_++;
  if (openLoop_.completion == problem::RootCompletion::On) {
    togetherPoles_[i] = problem::completed(
        problem::characteristicOf(openLoop_.num, openLoop_.den, together_[i].gain),
        togetherPoles_[i]);
  }
  return &together_[i];
}

void ClosedLoopSource::findTogether(float gain) {
  if (together_.empty()) {
    together_.resize(kMaxBatch);
    togetherPoles_.resize(kMaxBatch);
    for (std::size_t i = 0; i < kMaxBatch; ++i) together_[i].poles = &togetherPoles_[i];
  }
  // As many as a worker's batch: at high orders, lanes that take new
  // polynomials at different times cost more than lanes that start
  // together.
  togetherCount_ =
      std::min(batchSizeFor(sweepOrder(openLoop_)), static_cast<std::size_t>(togetherLeft_));
  togetherRule_ = sweep_;
  std::array<float, kMaxBatch> gains;
  std::array<problem::Roots*, kMaxBatch> poles;
  for (std::size_t i = 0; i < togetherCount_; ++i) {
    gain = problem::gainAfter(gain, sweep_);
    together_[i].gain = gain;
    gains[i] = gain;
    poles[i] = &togetherPoles_[i];
  }
  problem::closedLoopPolesOf(openLoop_.num, openLoop_.den,
                             std::span(gains).first(togetherCount_),
                             std::span(poles).first(togetherCount_));
  togetherNext_ = 0;
}

}  // namespace rl::dialogue
