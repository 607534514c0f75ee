// A thread of the program's own workers, as a std::thread with a stack of
// its own size: the process's default (the stack limit, 8 MiB as a rule)
// is far more than a worker takes, and the C library keeps only some tens
// of MiB of the stacks of ended threads for the next ones. Every stack it
// does not keep is unmapped when its thread is joined, and each unmapping
// makes every processor the program ran on drop its address translations:
// at the end of a sweep on fifteen processors that was a millisecond.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace rl::parallel {

// What a worker's stack holds, with room to spare: the root finder's lanes
// and their coefficients (some 100 KiB at order 100), a listing block's
// formatting, the completion's solver. The sanitizer build keeps the
// default, as its checks take several times a frame's own stack.
#ifdef RL_SANITIZED_BUILD
inline constexpr std::size_t kWorkerStackBytes = 0;  // the default
#else
inline constexpr std::size_t kWorkerStackBytes = std::size_t{1} << 20;
#endif

class WorkerThread {
 public:
  WorkerThread() = default;
  // Runs body() on a new thread; std::system_error when none can start.
  explicit WorkerThread(std::function<void()> body);
  WorkerThread(WorkerThread&& other) noexcept;
  WorkerThread& operator=(WorkerThread&& other) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Joins a thread not joined yet: no worker outlives its handle.
  ~WorkerThread();

  bool joinable() const { return joinable_; }
  void join();

 private:
  pthread_t id_{};
  bool joinable_ = false;
};

}  // namespace rl::parallel
