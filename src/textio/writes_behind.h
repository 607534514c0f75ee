// A regular file's gathered writes made on a thread of their own, one after
// another in the order they were handed over, while the thread that hands
// them on goes on with its work: a listing of tens of megabytes is mostly
// the system's copy of it into the file, and that copy so runs beside the
// formatting and taking of the gains instead of after each of them.
//
// The writes are those a serial writer makes, at the same offsets and with
// the same pieces: the file ends the same, also when one fails. Once a
// write fails, the ones handed over after it are dropped unwritten; the
// failure is told when asked for (failed(), finish()).
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parallel/worker_thread.h"

namespace rl::textio {

// Whether two pieces of memory share a byte.
inline bool sharesBytes(std::string_view a, std::string_view b) {
  const auto aBegin = reinterpret_cast<std::uintptr_t>(a.data());
  const auto bBegin = reinterpret_cast<std::uintptr_t>(b.data());
  return aBegin < bBegin + b.size() && bBegin < aBegin + a.size();
}

class WritesBehind {
 public:
  // Writes handed over and not yet done, at most: the memory a caller keeps
  // for them is bounded by this many of its buffers.
  static constexpr std::size_t kDepth = 4;

  // What the writes came to: 0, or the errno of the first that failed, the
  // offset it began at and the offset past the last byte it wrote.
  struct Outcome {
    int failure = 0;
    long long failedAt = 0;
    long long end = 0;
  };

  // Starts the thread; std::system_error when none can start.
  explicit WritesBehind(int fd);
  // Waits for the writes handed over, and ends the thread.
  ~WritesBehind();
  WritesBehind(const WritesBehind&) = delete;
  WritesBehind& operator=(const WritesBehind&) = delete;

  // Hands over one gathered write at `offset`: the bytes of `copied`, then
  // the `kept` pieces, waiting while kDepth writes are still to do.
  // `copied` is copied; the kept pieces are written from where they are and
  // must stay unchanged until the write is done (see release).
  void write(std::string_view copied, std::span<const std::string_view> kept, long long offset);
  // True once a write has failed.
  bool failed() const { return failure_.load(std::memory_order_acquire) != 0; }
  // Returns once no write still to do reads any byte of `memory`.
  void release(std::string_view memory);
  // Returns once every write handed over is done, with what they came to.
  Outcome finish();

 private:
  struct Job {
    std::vector<std::string_view> pieces;
    std::string own;
    long long offset = 0;
  };
  void serve();
  bool awaitHanded(std::uint64_t count);
  void awaitDone(std::uint64_t count);
  // Returns once `ready()`: looks again and again for a while, then sleeps,
  // `sleeps` telling the other side to wake it.
  template <class Ready>
  void awaitUntil(std::atomic<bool>& sleeps, Ready ready);
  // Wakes the side `sleeps` tells of, if it sleeps.
  void wake(const std::atomic<bool>& sleeps);
  static bool reads(const Job& job, std::string_view memory);

  const int fd_;
  std::array<Job, kDepth> jobs_;
  // Jobs are numbered from 0; job n is in jobs_[n % kDepth].
  std::atomic<std::uint64_t> handed_{0};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> failure_{0};
  long long failedAt_ = 0;  // written before failure_, read after it
  long long failedEnd_ = 0;
  // Either side sleeps here when it has nothing to do for a while.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> writerSleeps_{false};
  std::atomic<bool> handerSleeps_{false};
  parallel::WorkerThread thread_;  // last: it runs on the members above
};

}  // namespace rl::textio
