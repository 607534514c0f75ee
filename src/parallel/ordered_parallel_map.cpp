#include "parallel/ordered_parallel_map.h"

#include <signal.h>

#include <system_error>
#include <vector>

namespace rl::parallel {
namespace {

// Every signal but those a fault raises in the thread that caused it: a
// worker that faults must still reach the program's crash handling.
sigset_t asynchronousSignals() {
  sigset_t set;
  sigfillset(&set);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
    sigdelset(&set, fault);
  return set;
}

// Thread `index` of the tree: its children first, then its own work, then
// its children's end. Each thread holds its own copy of the body.
void runTree(std::function<void(std::size_t)> body, std::size_t index, std::size_t count) {
  std::vector<WorkerThread> children;
  for (std::size_t child : {2 * index + 1, 2 * index + 2}) {
    if (child >= count) break;
    try {
      children.emplace_back([body, child, count] { runTree(body, child, count); });
    } catch (const std::system_error&) {
      break;
    }
  }
  body(index);
  for (WorkerThread& t : children) t.join();
}

}  // namespace

std::vector<WorkerThread> startWorkerTree(std::size_t count,
                                          const std::function<void(std::size_t)>& body) {
  if (count == 0) return {};
  return startWorkers(1, [body, count](std::size_t) { runTree(body, 0, count); });
}

std::vector<WorkerThread> startWorkers(std::size_t count,
                                       const std::function<void(std::size_t)>& body) {
  std::vector<WorkerThread> threads;
  threads.reserve(count);
  // New threads take the mask of the thread that starts them.
  const sigset_t blocked = asynchronousSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  for (std::size_t w = 0; w < count; ++w) {
    try {
      threads.emplace_back([body, w] { body(w); });
    } catch (const std::system_error&) {
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return threads;
}

}  // namespace rl::parallel
