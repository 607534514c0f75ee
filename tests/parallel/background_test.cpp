/*
 * Checks that work handed to a Background runs beside its caller, that take() delivers its result
 * or its exception, and that destruction waits for work not taken. The worker's signal mask is
 * compared with the caller's.
 */
#include "parallel/background.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace rl::parallel {
namespace {

TEST(Background, TheResultIsTakenAfterTheCallerWentOnAndAFailureComesOutOfTake) {
  std::atomic<bool> callerWentOn{false};
  Background<std::string> result([&] {
    while (!callerWentOn.load()) std::this_thread::yield();
    return std::string(1000, 'x');
  });
  callerWentOn = true;  // the work waits for this: it must run beside the caller
  EXPECT_EQ(result.take(), std::string(1000, 'x'));

  Background<int> failing([]() -> int { throw std::runtime_error("no trace"); });
  try {
    failing.take();
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no trace");
  }
}

TEST(Background, ItsThreadTakesNoAsynchronousSignalAndIsWaitedForWhenNotTaken) {
  std::atomic<bool> finished{false};
  int blockedInWorker = -1;
  {
    Background<int> work([&] {
      sigset_t mask;
      pthread_sigmask(SIG_BLOCK, nullptr, &mask);
      // sigismember gives 1 for a blocked signal, so 2 means both are blocked; the initial -1
      // would show that the work never ran.
      blockedInWorker = sigismember(&mask, SIGINT) + sigismember(&mask, SIGTERM);
      // The delay lets the block end first, so a destructor that didn't wait would leave finished
      // false.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
      return 1;
    });
  }  // destroyed untaken: it must wait for the work, not leave it running
  EXPECT_TRUE(finished.load());
  EXPECT_EQ(blockedInWorker, 2);
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0) << "the caller's mask is as it was";
}

}  // namespace
}  // namespace rl::parallel
