#include "parallel/worker_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace rl::parallel {
namespace {

std::size_t ownStackBytes() {
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  std::size_t bytes = 0;
  pthread_attr_getstacksize(&attr, &bytes);
  pthread_attr_destroy(&attr);
  return bytes;
}

// Touches `bytes` of the stack, so that a stack too small for them faults.
[[gnu::noinline]] int useStack(std::size_t bytes) {
  volatile char block[256 * 1024];
  std::memset(const_cast<char*>(block), 1, sizeof block);
  int sum = block[0] + block[sizeof block - 1];
  if (bytes > sizeof block) sum += useStack(bytes - sizeof block);
  return sum;
}

// A worker runs on a thread of its own with the stack it was made for, and
// half a MiB of it is there to use.
TEST(WorkerThread, RunsItsBodyOnAThreadWithTheWorkersStack) {
  std::atomic<bool> ran{false};
  std::size_t stack = 0;
  pthread_t id{};
  WorkerThread worker([&] {
    id = pthread_self();
    stack = ownStackBytes();
    EXPECT_GT(useStack(512 * 1024), 0);
    ran = true;
  });
  EXPECT_TRUE(worker.joinable());
  worker.join();
  EXPECT_FALSE(worker.joinable());
  EXPECT_TRUE(ran);
  EXPECT_FALSE(pthread_equal(id, pthread_self()));
  if (kWorkerStackBytes != 0) {
    EXPECT_GE(stack, kWorkerStackBytes);
    EXPECT_LT(stack, 2 * kWorkerStackBytes);
  }
}

// Moved, the handle goes with the thread; a handle not joined joins when
// it goes, so no worker outlives it.
TEST(WorkerThread, AMovedOrDroppedHandleStillJoinsItsThread) {
  std::atomic<int> done{0};
  {
    std::vector<WorkerThread> workers;
    for (int i = 0; i < 8; ++i) workers.emplace_back([&] { ++done; });
    WorkerThread moved = std::move(workers.front());
    EXPECT_FALSE(workers.front().joinable());
    EXPECT_TRUE(moved.joinable());
    workers.front() = WorkerThread([&] { ++done; });
  }
  EXPECT_EQ(done, 9);
}

}  // namespace
}  // namespace rl::parallel
