// The gains of one sweep and their closed-loop poles, taken in gain order.
//
// A short sweep, or one allowed a single thread, finds the poles of its
// gains on the sweep's own thread, a group of the gains that follow at a
// time (side by side, numerics::findRootsOfMany); past the gains the sweep
// was made for, or when it is asked for a gain after one other than the
// last it gave, one gain at a time. The workers find a batch's poles side
// by side in the same way. A sweep long enough to pay for threads hands
// the gains, computed first by the gain rule in order, to worker threads that
// find the poles (and format the listing block) of bounded batches ahead of
// the sweep; the sweep takes them back in gain order and draws and lists them
// itself, so the listing and the screen are the same bit for bit either way.
//
// When the listing goes to a regular file, the workers format each batch's
// blocks one after another into one piece of memory, which the file writes
// from where it is (textio::TextIO::writeKeptLines): the sweep's thread
// copies no byte of them. The pieces are kept for as long as the file may
// still have to write them; before one is used again, the plan's `release`
// is told of it, so that the file copies what it still holds of it.
//
// When the file takes placed lines (textio::PlacedLines), the worker that
// formatted a batch writes its piece into the file itself, where it goes
// when every block of the sweep has the length of the first one formatted;
// the sweep's thread hands the file the blocks with where they were placed,
// and the file writes only what was not placed where it belongs. The
// kernel's copy of the listing so leaves the sweep's thread too, and a
// write that fails is found again by the file at the same block.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "problem/gain_sweep.h"
#include "problem/open_loop.h"
#include "problem/roots.h"
#include "textio/disk_file.h"
#include "textio/record_text.h"
#include "view/plot_marks.h"

namespace rl::dialogue {

// How a gain's listing block comes: not formatted (the sweep formats it), in
// `block`, or as its file bytes in `lines`.
enum class ListedAhead { No, AsRecords, AsFileLines };

// One gain of the sweep and its closed-loop poles as the root finder left
// them, with the gain's listing block when a worker formatted it ahead.
//
// What the sweep's thread reads of a gain listed to a file is all here, in
// one cache line: the gain, how it is listed and its markers. The poles and
// a block of records are kept by the source where the worker that found
// them put them, so that the items the sweep's thread fills and takes stay
// small.
struct SweptGain {
  float gain = 0;
  ListedAhead listed = ListedAhead::No;
  bool endsBatch = false;    // the last gain of a batch the workers found
  std::size_t sequence = 0;  // from 0 in the sweep: which piece holds its lines
  std::size_t offset = 0;    // AsFileLines: where its bytes begin in the piece
  std::string_view lines;    // AsFileLines: the block's bytes, CR LF ended
  long long placedAt = -1;   // AsFileLines: where a worker wrote them in the file
  view::PoleMarks marks;     // not worked out (poles < 0) on the sweep's thread
  const problem::Roots* poles = nullptr;
  const textio::RecordText* block = nullptr;  // AsRecords: the listing block
};

// Told of a piece of memory of file lines before it is used again.
using ReleaseLines = std::function<void(std::string_view)>;

// What the sweep lists of each gain, and where to.
struct ListingPlan {
  bool listed = false;       // each gain's block is listed
  bool sketch = false;       // with the damping columns
  bool toFileLines = false;  // to a unit that writes kept file lines
  ReleaseLines release;      // when toFileLines
  bool mayWriteBehind = false;  // when toFileLines: the file may write behind (WritesBehind)
  std::shared_ptr<textio::PlacedLines> placed;  // when toFileLines: null, or where to place
  // Where the workers map each gain's markers (PoleMarks); none without.
  std::optional<view::MarkMapping> marks;
};

class ClosedLoopSource {
 public:
  // The sweep's points gains after `gain` over the open loop, on up to
  // `threads` worker threads, the workers formatting each gain's block as
  // `plan` says. The open loop and the sweep must outlive the source.
  ClosedLoopSource(const problem::OpenLoop& openLoop, const problem::GainSweep& sweep, float gain,
                   int threads, ListingPlan plan);
  ~ClosedLoopSource();
  ClosedLoopSource(const ClosedLoopSource&) = delete;
  ClosedLoopSource& operator=(const ClosedLoopSource&) = delete;

  // The gain after `gain` by the rule and its poles. Beyond the gains the
  // sweep was made for, it goes on one gain at a time. The result stays
  // valid until the following call: nothing of it is copied; its `lines`
  // stay where they are until `release` is told of their piece, or the
  // source goes.
  const SweptGain& next(float gain);
  // True when the plan let the file write behind and worker threads find
  // the gains faster than the sweep's thread could also have the file copy
  // their listing: the source keeps the listing's memory for the writes
  // still to do, and the file's writes are worth a thread of their own.
  bool writesBehind() const { return writesBehind_; }

 private:
  class Ahead;
  const SweptGain* nextFoundTogether(float gain);
  void findTogether(float gain);

  const problem::OpenLoop& openLoop_;
  const problem::GainSweep& sweep_;
  std::unique_ptr<Ahead> ahead_;
  bool writesBehind_ = false;
  bool aheadEnded_ = false;  // every gain found ahead has been taken
  SweptGain here_;           // a gain found on the sweep's own thread
  problem::Roots herePoles_;  // its poles
  // Gains found together on the sweep's own thread, with their poles; the
  // next to take at `togetherNext_`, found by the rule `togetherRule_`;
  // `togetherLeft_` of the sweep's gains are still to take.
  std::vector<SweptGain> together_;
  std::vector<problem::Roots> togetherPoles_;
  std::size_t togetherCount_ = 0;
  std::size_t togetherNext_ = 0;
  problem::GainSweep togetherRule_;
  int togetherLeft_ = 0;
};

// Work units (gains x (order + 1)^2) below which threads cost more than they
// save; the work each worker started should have at least (about a
// millisecond of root finding, against some tens of microseconds to start
// and wake a thread); and the worker threads for a sweep of that size, at
// most `threads`: 0 means none.
inline constexpr long kWorkWorthThreads = 100000;
inline constexpr long kWorkPerWorker = 50000;
std::size_t workersFor(int threads, int points, int order);

// Whether `workers` find the gains of an order faster than one thread
// could have their listing copied into a file: the work units of a gain
// (about what finding its poles takes) against the bytes listed of it, as
// the file system copies about kCopiedBytesPerWorkUnit bytes in the time a
// worker takes for a unit (some 30 with AVX-512 lanes; more with fewer),
// with a margin for the thread the writes take.
inline constexpr long kCopiedBytesPerWorkUnit = 40;
bool workersOutpaceListing(std::size_t workers, int order);

}  // namespace rl::dialogue
