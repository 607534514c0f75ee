// One result worked out on a thread of its own while the caller goes on,
// and taken when it is wanted.
//
//   Background<Trace> tracing([=] { return traceOf(num, den); });
//   ...                             // the caller's own work
//   Trace t = tracing.take();       // waits for the result
//
// The thread starts with the asynchronous signals blocked, as the workers of
// OrderedParallelMap do, so that a signal reaches the thread that waits for
// input. When no thread can be started, take() does the work itself. An
// exception the work throws comes out of take(). Destroying it waits for the
// work to end (also while an exception unwinds): no thread outlives it.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "parallel/ordered_parallel_map.h"

namespace rl::parallel {

template <class T>
class Background {
 public:
  explicit Background(std::function<T()> work) : work_(std::move(work)) {
    std::vector<WorkerThread> started = startWorkers(1, [this](std::size_t) { run(); });
    if (!started.empty()) thread_ = std::move(started.front());
  }

  ~Background() {
    if (thread_.joinable()) thread_.join();
  }

  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // The result, once: waits for the thread, or works it out here when
  // there is none.
  T take() {
    if (thread_.joinable())
      thread_.join();
    else
      run();
    if (failure_) std::rethrow_exception(failure_);
    return std::move(*result_);
  }

 private:
  void run() {
    try {
      result_.emplace(work_());
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  std::function<T()> work_;
  std::optional<T> result_;
  std::exception_ptr failure_;
  WorkerThread thread_;  // last: it runs run(), which uses the members above
};

}  // namespace rl::parallel
