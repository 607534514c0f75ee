// One gain's listing block, as the workers of a long listed sweep format it:
// the gain line, the two headings and a line per closed-loop pole, with and
// without the damping columns. The poles are those of the order-10 problem
// GH = (s+1)(s+3) / (s (s+2)(s+4)(s+5)(s+6)(s+7)(s^2+2s+5)(s^2+4s+8)) over
// the gains 0.01, 0.02, ..., found once before timing. Run it on one pinned
// core (taskset -c N) for figures that compare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "listing/closed_loop_listing.h"
#include "problem/closed_loop.h"
#include "support/allocation_counter.h"
#include "support/order_ten.h"
#include "textio/record_text.h"

namespace {

using namespace rl;

struct SweptPoles {
  std::vector<float> gains;
  std::vector<problem::Roots> poles;
};

SweptPoles sweptPoles(int count) {
  const testing::OpenLoop gh = testing::orderTenOpenLoop();
  SweptPoles s;
  float gain = 0.0f;
  for (int i = 0; i < count; ++i) {
    gain = (gain + 0.01f) * 1.0f;
    s.gains.push_back(gain);
    s.poles.push_back(problem::closedLoopPolesOf(gh.num, gh.den, gain));
  }
  return s;
}

void formatBlocks(benchmark::State& state, bool sketch) {
  const SweptPoles s = sweptPoles(1024);
  textio::RecordText block;
  std::size_t i = 0;
  std::size_t bytes = 0;
  long before = rl::bench::allocations.load();
  for (auto _ : state) {
    listing::formatClosedLoopBlock(s.gains[i], s.poles[i], sketch, block);
    bytes += block.asFileLines().size();
    benchmark::DoNotOptimize(block.asFileLines().data());
    i = (i + 1) & 1023;
  }
  state.counters["allocs_per_block"] =
      benchmark::Counter(static_cast<double>(rl::bench::allocations.load() - before) /
                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ClosedLoopBlock(benchmark::State& state) {
  formatBlocks(state, false);
}
BENCHMARK(BM_ClosedLoopBlock);

void BM_ClosedLoopBlockWithDamping(benchmark::State& state) {
  formatBlocks(state, true);
}
BENCHMARK(BM_ClosedLoopBlockWithDamping);

}  // namespace

BENCHMARK_MAIN();
