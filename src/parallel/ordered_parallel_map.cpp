#include "parallel/ordered_parallel_map.h"

#include <signal.h>

#include <system_error>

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

}  // namespace

std::vector<std::thread> startWorkers(std::size_t count,
                                      const std::function<void(std::size_t)>& body) {
  std::vector<std::thread> threads;
  threads.reserve(count);
  // New threads take the mask of the thread that starts them.
  const sigset_t blocked = asynchronousSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  for (std::size_t w = 0; w < count; ++w) {
    try {
      threads.emplace_back(body, w);
    } catch (const std::system_error&) {
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return threads;
}

}  // namespace rl::parallel
