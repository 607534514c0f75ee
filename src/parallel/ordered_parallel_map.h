// Work on a stream of items spread over worker threads, taken back in the
// order the items came.
//
//   OrderedParallelMap<Item> map({workers, batchSize, batchesAhead}, fill, work);
//   while (Item* item = map.next()) use(*item);
//
// One thread (the one that made the map) fills items and takes them back:
// fill(item) sets up the next item of the stream, in order, and returns false
// once the stream has ended; work(item, worker) runs on worker thread
// `worker` (0 to workers-1) and must touch nothing but the item and what
// that worker owns. Items are filled and worked on in batches of batchSize,
// at most batchesAhead batches at a time, so the memory used is bounded
// however long the stream is; a batch is filled again as soon as its last
// item has been taken. Every batch but the stream's last holds batchSize
// items, and one worker works on a batch's items one after another, in
// order.
//
// Workers are woken lazily: a filled batch wakes a sleeping worker only
// once a good part of the batches are waiting for one, or when next() is
// about to wait for a batch no worker has taken. A sweep that the taking
// thread holds back (its workers keep far ahead) so costs a wake-up for a
// handful of batches instead of one for each.
//
// Once the stream has ended and every batch of it is handed out, the workers
// end by themselves, so that the map's end waits for no thread.
//
// An exception that work() throws comes out of next() when the failed item's
// turn comes, after the items before it. An exception from fill() comes out
// of the next() that called it. Destroying the map (also while an exception
// unwinds) stops the workers after the item each is working on and waits for
// them: no thread outlives the map.
//
// Worker threads start with the asynchronous signals blocked, so that a
// signal meant for the program reaches the thread that waits for input.
// They start one another (startWorkerTree), so that the taking thread is
// back to taking after one thread start. When no thread can be started,
// next() does the work itself.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "parallel/worker_thread.h"

namespace rl::parallel {

struct ParallelShape {
  std::size_t workers = 1;
  std::size_t batchSize = 1;
  std::size_t batchesAhead = 2;
};

// Starts `count` threads running body(index), each with the asynchronous
// signals blocked; fewer when the system refuses more.
std::vector<WorkerThread> startWorkers(std::size_t count,
                                       const std::function<void(std::size_t)>& body);

// The same threads started as a tree: the caller starts thread 0 alone, and
// thread i starts threads 2i+1 and 2i+2 (those below `count`) before it runs
// body(i), and waits for them after it. Starting a thread costs the starter
// about a tenth of a millisecond, so the caller is back at once, and the
// last thread starts after a handful of starts rather than `count` of them.
// The one thread returned, once joined, has joined every other; none when
// no thread could start, and fewer run when the system refuses some.
std::vector<WorkerThread> startWorkerTree(std::size_t count,
                                          const std::function<void(std::size_t)>& body);

template <class Item>
class OrderedParallelMap {
 public:
  using Fill = std::function<bool(Item&)>;
  using Work = std::function<void(Item&, std::size_t)>;

  OrderedParallelMap(ParallelShape shape, Fill fill, Work work)
      : batchSize_(shape.batchSize == 0 ? 1 : shape.batchSize),
        batches_(shape.batchesAhead == 0 ? 1 : shape.batchesAhead),
        wakeAt_(std::max<std::size_t>(1, batches_.size() / 2)),
        items_(batchSize_ * batches_.size()),
        fill_(std::move(fill)),
        work_(std::move(work)) {
    for (std::size_t b = 0; b < batches_.size() && !taking_.ended; ++b) refill(b);
    threads_ = startWorkerTree(shape.workers, [this](std::size_t w) { serve(w); });
  }

  ~OrderedParallelMap() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    for (WorkerThread& t : threads_) t.join();
  }

  OrderedParallelMap(const OrderedParallelMap&) = delete;
  OrderedParallelMap& operator=(const OrderedParallelMap&) = delete;

  // The next item with its work done; null once the stream has ended. The
  // item stays valid until the following call.
  Item* next() {
    Taking& t = taking_;
    if (t.current < t.taken && t.position == t.count) {
      refill(t.current % batches_.size());
      ++t.current;
      t.position = 0;
    }
    if (t.current == t.filled) return nullptr;
    if (t.current == t.taken) take(batchOf(t.current));
    if (t.position == t.failedAt) std::rethrow_exception(batchOf(t.current).failure);
    return &items_[t.current % batches_.size() * batchSize_ + t.position++];
  }

 private:
  struct Batch {
    std::size_t count = 0;
    bool done = false;
    std::size_t failedAt = 0;
    std::exception_ptr failure;
  };

  Batch& batchOf(std::size_t sequence) { return batches_[sequence % batches_.size()]; }

  // Fills batch slot b with the next items of the stream and queues it.
  void refill(std::size_t b) {
    Taking& t = taking_;
    std::size_t count = 0;
    while (!t.ended && count < batchSize_) {
      if (fill_(items_[b * batchSize_ + count]))
        ++count;
      else
        t.ended = true;
    }
    bool wake = false;
    bool allFilled = false;
    {
      std::lock_guard lock(mutex_);
      if (count > 0) {
        batches_[b] = Batch{count, false, 0, nullptr};
        t.filled = ++filled_;
        wake = sleeping_ > 0 && filled_ - handedOut_ >= wakeAt_;
      }
      allFilled = t.ended && !allFilled_;
      allFilled_ = allFilled_ || t.ended;
    }
    // Every batch there will be is there: the workers take what is left
    // and end, while the taking thread still takes the last items.
    if (allFilled)
      queued_.notify_all();
    else if (wake)
      queued_.notify_one();
  }

  // Waits until the batch being taken is done, then takes its items from
  // the first: how many, and which failed.
  void take(Batch& b) {
    await(b);
    taking_.count = b.count;
    taking_.failedAt = b.failure ? b.failedAt : kNoItem;
  }

  // Waits until the batch being taken is done (working on it here when
  // there are no workers), then moves on to taking the next one.
  void await(Batch& b) {
    if (threads_.empty()) {
      std::size_t sequence = 0;
      {
        std::lock_guard lock(mutex_);
        sequence = handedOut_++;
      }
      runBatch(sequence, 0);
    }
    std::unique_lock lock(mutex_);
    if (!b.done && handedOut_ <= taking_.current && sleeping_ > 0) queued_.notify_one();
    finished_.wait(lock, [&] { return b.done; });
    ++taking_.taken;
  }

  void serve(std::size_t worker) {
    for (;;) {
      std::size_t sequence = 0;
      {
        std::unique_lock lock(mutex_);
        if (!stopping_ && handedOut_ == filled_ && !allFilled_) {
          ++sleeping_;
          queued_.wait(lock, [&] { return stopping_ || handedOut_ < filled_ || allFilled_; });
          --sleeping_;
        }
        if (stopping_ || handedOut_ == filled_) return;
        sequence = handedOut_++;
      }
      runBatch(sequence, worker);
    }
  }

  void runBatch(std::size_t sequence, std::size_t worker) {
    const std::size_t slot = sequence % batches_.size();
    Batch& b = batches_[slot];
    std::size_t failedAt = 0;
    std::exception_ptr failure;
    for (std::size_t i = 0; i < b.count; ++i) {
      if (stopRequested()) break;
      try {
        work_(items_[slot * batchSize_ + i], worker);
      } catch (...) {
        failedAt = i;
        failure = std::current_exception();
        break;
      }
    }
    {
      std::lock_guard lock(mutex_);
      b.done = true;
      b.failedAt = failedAt;
      b.failure = failure;
    }
    finished_.notify_one();
  }

  bool stopRequested() const { return stopping_.load(std::memory_order_relaxed); }

  static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

  // What the taking thread alone reads and writes, at every item: in a
  // cache line of its own, so that the workers' locking and waking never
  // takes it from that thread's cache (sharing one with the mutex, it cost
  // the sweep of a 30,000-gain listing a millisecond).
  //
  // Batches are counted by sequence number from 0; slot = sequence modulo
  // the number of batches. Invariant: taken <= current + 1, and
  // current <= handed-out <= filled <= current + batchesAhead.
  struct alignas(64) Taking {
    std::size_t current = 0;   // the batch items are being taken from
    std::size_t position = 0;  // the next item of it to take
    std::size_t taken = 0;     // batches known to be done by the taking thread
    std::size_t filled = 0;    // batches filled so far (filled_, read here unlocked)
    std::size_t count = 0;     // the items of the batch being taken, once taken
    std::size_t failedAt = kNoItem;  // the item of it that failed
    bool ended = false;        // fill() has said the stream ended
  };

  const std::size_t batchSize_;
  std::vector<Batch> batches_;
  const std::size_t wakeAt_;  // batches waiting for a worker that wake one
  std::vector<Item> items_;
  Fill fill_;
  Work work_;
  Taking taking_;

  alignas(64) std::mutex mutex_;
  std::condition_variable queued_;     // a batch was filled, or the map stops
  std::condition_variable finished_;   // a batch is done
  std::size_t filled_ = 0;             // batches filled so far (guarded)
  std::size_t handedOut_ = 0;          // batches handed to a worker (guarded)
  std::size_t sleeping_ = 0;           // workers waiting for a batch (guarded)
  bool allFilled_ = false;             // the stream ended: no batch comes (guarded)
  std::atomic<bool> stopping_{false};  // set under the mutex, read anywhere
  std::vector<WorkerThread> threads_;
};

}  // namespace rl::parallel
