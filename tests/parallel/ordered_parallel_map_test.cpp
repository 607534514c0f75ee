#include "parallel/ordered_parallel_map.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rl::parallel {
namespace {

struct Item {
  int input = 0;
  long output = 0;
};

// Work whose cost varies from item to item, so that workers finish out of
// order.
long slowSquare(int x) {
  volatile long spin = 0;
  for (int i = 0; i < (x % 7) * 2000; ++i) spin = spin + 1;
  return static_cast<long>(x) * x;
}

// A stream of the numbers 0 to count-1 that checks, on every fill, that the
// map never holds more than its batches can.
struct Stream {
  int count;
  std::size_t capacity;
  int filled = 0;
  int taken = 0;
  bool overran = false;
  bool fill(Item& item) {
    if (filled == count) return false;
    if (static_cast<std::size_t>(filled - taken) >= capacity) overran = true;
    item.input = filled++;
    return true;
  }
};

TEST(OrderedParallelMap, HandsBackEveryItemInOrderWhateverTheShape) {
  const std::vector<ParallelShape> shapes = {{0, 4, 2},  {1, 1, 1},  {1, 3, 2}, {3, 5, 2},
                                             {8, 2, 16}, {8, 64, 3}, {4, 1, 0}, {2, 0, 4}};
  for (const ParallelShape& shape : shapes)
    for (int count : {0, 1, 7, 500}) {
      const std::string what = std::to_string(shape.workers) + " workers, batches of " +
                               std::to_string(shape.batchSize) + ", " +
                               std::to_string(shape.batchesAhead) + " ahead, " +
                               std::to_string(count) + " items";
      const std::size_t capacity =
          std::max<std::size_t>(shape.batchSize, 1) * std::max<std::size_t>(shape.batchesAhead, 1);
      Stream stream{count, capacity};
      OrderedParallelMap<Item> map(
          shape, [&](Item& i) { return stream.fill(i); },
          [](Item& i, std::size_t) { i.output = slowSquare(i.input); });
      int expected = 0;
      while (Item* item = map.next()) {
        ASSERT_EQ(item->input, expected) << what;
        ASSERT_EQ(item->output, static_cast<long>(expected) * expected) << what;
        ++expected;
        stream.taken = expected;
      }
      EXPECT_EQ(expected, count) << what;
      EXPECT_EQ(map.next(), nullptr) << what;
      EXPECT_FALSE(stream.overran) << what;
    }
}

// The sweep's listing relies on it: it appends a batch's blocks to one
// piece of memory, item after item.
TEST(OrderedParallelMap, OneWorkerWorksOnABatchsItemsInOrder) {
  struct Worked {
    int input = 0;
    std::size_t worker = 0;
    int before = -1;  // the item that worker had worked on just before
  };
  std::vector<int> last(4, -1);
  int filled = 0;
  OrderedParallelMap<Worked> map(
      {4, 6, 5},
      [&](Worked& w) {
        if (filled == 3000) return false;
        w.input = filled++;
        return true;
      },
      [&](Worked& w, std::size_t worker) {
        w.worker = worker;
        w.before = last[worker];
        last[worker] = w.input;
        slowSquare(w.input);
      });
  std::size_t batchWorker = 0;
  while (Worked* w = map.next()) {
    if (w->input % 6 == 0) {
      batchWorker = w->worker;
    } else {
      EXPECT_EQ(w->worker, batchWorker) << w->input;
      EXPECT_EQ(w->before, w->input - 1) << w->input;
    }
  }
}

// Workers woken lazily: a taker that now falls behind its workers (which
// then sleep) and now catches up is never left waiting for a batch that no
// worker takes.
TEST(OrderedParallelMap, ATakerThatFallsBehindAndCatchesUpIsNeverLeftWaiting) {
  for (std::size_t workers : {1u, 2u, 7u}) {
    Stream stream{4000, 1u << 30};
    OrderedParallelMap<Item> map(
        {workers, 3, 8}, [&](Item& i) { return stream.fill(i); },
        [](Item& i, std::size_t) { i.output = i.input; });
    int taken = 0;
    while (Item* item = map.next()) {
      ASSERT_EQ(item->output, taken);
      if (taken % 500 < 20) std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++taken;
    }
    EXPECT_EQ(taken, 4000) << workers << " workers";
  }
}

TEST(OrderedParallelMap, AFailedItemThrowsInItsTurnAfterTheItemsBeforeIt) {
  for (std::size_t workers : {0u, 1u, 4u}) {
    Stream stream{100, 1000};
    OrderedParallelMap<Item> map(
        {workers, 8, 4}, [&](Item& i) { return stream.fill(i); },
        [](Item& i, std::size_t) {
          if (i.input == 42) throw std::runtime_error("item 42");
          i.output = i.input;
        });
    int taken = 0;
    try {
      while (Item* item = map.next()) {
        EXPECT_EQ(item->output, taken);
        ++taken;
      }
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 42");
    }
    EXPECT_EQ(taken, 42) << workers << " workers";
  }
}

TEST(OrderedParallelMap, LeftEarlyItStopsItsWorkersAndFillsNoMore) {
  std::atomic<int> worked{0};
  Stream stream{1000000, 1u << 30};
  {
    OrderedParallelMap<Item> map(
        {6, 4, 3}, [&](Item& i) { return stream.fill(i); },
        [&](Item& i, std::size_t) {
          i.output = slowSquare(i.input);
          ++worked;
        });
    for (int k = 0; k < 10; ++k) ASSERT_NE(map.next(), nullptr);
  }
  // The batches filled: the three at the start and one more for each of the
  // two batches taken whole.
  EXPECT_LE(stream.filled, 4 * 5);
  EXPECT_LE(worked.load(), stream.filled);
}

std::size_t threadsRunning() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                    std::filesystem::directory_iterator()));
}

// Once every item is taken, the workers have ended by themselves, the map
// still there: its end waits for no thread. (Waited for with a generous
// bound, as threads end when the system gets round to them.)
TEST(OrderedParallelMap, WorkersEndByThemselvesOnceEveryBatchIsHandedOut) {
  const std::size_t before = threadsRunning();
  for (std::size_t workers : {1u, 4u, 15u}) {
    Stream stream{200, 8 * 5};
    OrderedParallelMap<Item> map(
        {workers, 5, 8}, [&](Item& i) { return stream.fill(i); },
        [](Item& i, std::size_t) { i.output = slowSquare(i.input); });
    long sum = 0;
    while (Item* item = map.next()) {
      ++stream.taken;
      sum += item->output;
    }
    EXPECT_EQ(sum, 2646700) << workers;  // the squares of 0 to 199
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (threadsRunning() > before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(threadsRunning(), before) << workers;
  }
}

TEST(OrderedParallelMap, WorkersRunWithTheProgramsSignalsBlockedAndTheCallerKeepsItsMask) {
  sigset_t before;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
  std::atomic<int> blocked{0};
  std::atomic<int> faultsOpen{0};
  Stream stream{64, 64};
  OrderedParallelMap<Item> map(
      {4, 2, 32}, [&](Item& i) { return stream.fill(i); },
      [&](Item&, std::size_t) {
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        if (sigismember(&mask, SIGINT) && sigismember(&mask, SIGTERM) && sigismember(&mask, SIGHUP))
          ++blocked;
        if (!sigismember(&mask, SIGSEGV) && !sigismember(&mask, SIGFPE)) ++faultsOpen;
      });
  while (map.next() != nullptr) {
  }
  EXPECT_EQ(blocked.load(), 64);
  EXPECT_EQ(faultsOpen.load(), 64);
  sigset_t after;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
  EXPECT_EQ(sigismember(&after, SIGINT), sigismember(&before, SIGINT));
}

// Started as a tree, every worker runs once, each on a thread of its own
// that is not the caller's (all are running at once, so no thread's id is
// used again), and joining the one thread handed back waits for them all.
TEST(StartWorkerTree, RunsEveryWorkerOnItsOwnThreadAndTheOneThreadJoinsThemAll) {
  EXPECT_TRUE(startWorkerTree(0, [](std::size_t) {}).empty());
  for (std::size_t count : {1u, 2u, 3u, 7u, 15u, 40u}) {
    std::vector<std::thread::id> ran(count);
    std::vector<int> runs(count);
    std::vector<std::atomic<bool>> finished(count);
    std::latch allRunning(static_cast<std::ptrdiff_t>(count));
    std::vector<WorkerThread> started = startWorkerTree(count, [&](std::size_t w) {
      ran[w] = std::this_thread::get_id();
      ++runs[w];
      allRunning.arrive_and_wait();
      // The later workers take longer, so that only the joins wait for them.
      std::this_thread::sleep_for(std::chrono::microseconds(50 * static_cast<int>(w % 4)));
      finished[w] = true;
    });
    ASSERT_EQ(started.size(), 1u);
    started.front().join();
    std::vector<std::thread::id> distinct = ran;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << count;
    for (std::size_t w = 0; w < count; ++w) {
      EXPECT_EQ(runs[w], 1) << count << " " << w;
      EXPECT_TRUE(finished[w]) << count << " " << w;
      EXPECT_NE(ran[w], std::this_thread::get_id()) << count << " " << w;
    }
  }
}

}  // namespace
}  // namespace rl::parallel
