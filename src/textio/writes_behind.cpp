#include "textio/writes_behind.h"

#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <system_error>
#include <utility>

#include "parallel/ordered_parallel_map.h"
#include "seams/interruptible_wait.h"

namespace rl::textio {
namespace {

// How long a side looks again for the other before it sleeps: about as long
// as a write's turn takes to come, so that a steady stream of writes is
// handed on without a wake-up each, while a side left with nothing to do
// for longer gives its processor up.
constexpr int kSpins = 2000;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// A write past the file size limit raises SIGXFSZ in the thread that made
// it: left open here, it ends the program as it would have on the thread
// that writes the file otherwise, at the same write (and where it is
// ignored, the write fails with EFBIG as it would there).
void leaveFileSizeSignalOpen() {
  sigset_t fileSize;
  sigemptyset(&fileSize);
  sigaddset(&fileSize, SIGXFSZ);
  pthread_sigmask(SIG_UNBLOCK, &fileSize, nullptr);
}

}  // namespace

WritesBehind::WritesBehind(int fd) : fd_(fd) {
  std::vector<parallel::WorkerThread> started =
      parallel::startWorkers(1, [this](std::size_t) { serve(); });
  if (started.empty())
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "no thread for the file's writes");
  thread_ = std::move(started.front());
}

WritesBehind::~WritesBehind() {
  {
    const std::lock_guard lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  thread_.join();
}

void WritesBehind::write(std::string_view copied, std::span<const std::string_view> kept,
                         long long offset) {
  const std::uint64_t n = handed_.load(std::memory_order_relaxed);
  if (n >= kDepth) awaitDone(n - kDepth + 1);
  Job& job = jobs_[n % kDepth];
  job.own.assign(copied);
  job.pieces.clear();
  if (!job.own.empty()) job.pieces.push_back(job.own);
  job.pieces.insert(job.pieces.end(), kept.begin(), kept.end());
  job.offset = offset;
  handed_.store(n + 1);
  wake(writerSleeps_);
}

// Each side tells it sleeps before it looks for the other's work a last
// time, and each looks whether the other sleeps after it made work for it
// (all sequentially consistent): either the sleeper sees the work, or the
// other side sees it sleep and wakes it.
template <class Ready>
void WritesBehind::awaitUntil(std::atomic<bool>& sleeps, Ready ready) {
  for (int i = 0; i < kSpins; ++i) {
    if (ready()) return;
    pause();
  }
  std::unique_lock lock(mutex_);
  sleeps.store(true);
  wake_.wait(lock, ready);
  sleeps.store(false);
}

void WritesBehind::wake(const std::atomic<bool>& sleeps) {
  if (!sleeps.load()) return;
  { const std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

bool WritesBehind::reads(const Job& job, std::string_view memory) {
  for (std::string_view piece : job.pieces)
    if (sharesBytes(piece, memory)) return true;
  return false;
}

void WritesBehind::release(std::string_view memory) {
  const std::uint64_t handed = handed_.load(std::memory_order_relaxed);
  std::uint64_t last = 0;  // one past the last write still to do that reads it
  for (std::uint64_t n = done_.load(std::memory_order_acquire); n < handed; ++n)
    if (reads(jobs_[n % kDepth], memory)) last = n + 1;
  if (last != 0) awaitDone(last);
}

WritesBehind::Outcome WritesBehind::finish() {
  awaitDone(handed_.load(std::memory_order_relaxed));
  if (!failed()) return {};
  return {failure_.load(std::memory_order_acquire), failedAt_, failedEnd_};
}

void WritesBehind::awaitDone(std::uint64_t count) {
  awaitUntil(handerSleeps_, [&] { return done_.load() >= count; });
}

// False once the writes stop and none is left to do.
bool WritesBehind::awaitHanded(std::uint64_t count) {
  awaitUntil(writerSleeps_, [&] { return handed_.load() >= count || stopping_.load(); });
  return handed_.load() >= count;
}

// After a failure the writes still handed over are passed by: a serial
// writer would have stopped at the failed one.
void WritesBehind::serve() {
  leaveFileSizeSignalOpen();
  for (std::uint64_t n = 0;; ++n) {
    if (!awaitHanded(n + 1)) return;
    const Job& job = jobs_[n % kDepth];
    if (failure_.load(std::memory_order_relaxed) == 0) {
      std::size_t written = 0;
      const int failure = seams::writeAllAt(fd_, job.pieces, job.offset, written);
      if (failure != 0) {
        failedAt_ = job.offset;
        failedEnd_ = job.offset + static_cast<long long>(written);
        failure_.store(failure, std::memory_order_release);
      }
    }
    done_.store(n + 1);
    wake(handerSleeps_);
  }
}

}  // namespace rl::textio
