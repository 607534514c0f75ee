// Counts heap allocations, so a benchmark can show that its hot path
// allocates nothing and that memory stays flat. It replaces the global
// operator new and delete: include it in exactly one file of a benchmark
// executable (each bench/*.cpp is an executable of its own).
//
// The counters are process-wide by nature: the replaced operators are.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace rl::bench {

inline std::atomic<long> allocations{0};     // every operator new so far
inline std::atomic<long> liveBlocks{0};      // allocated and not yet freed
inline std::atomic<long> peakLiveBlocks{0};  // the most alive at once

inline void countAllocation() {
  ++allocations;
  const long live = ++liveBlocks;
  long peak = peakLiveBlocks.load();
  while (live > peak && !peakLiveBlocks.compare_exchange_weak(peak, live)) {
  }
}

}  // namespace rl::bench

// g++ 12 takes the free of memory from a replaced operator new for a
// mismatch; the pair below is the standard replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
  rl::bench::countAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p) --rl::bench::liveBlocks;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p) --rl::bench::liveBlocks;
  std::free(p);
}
