// One whole plot pass of an order-10 problem: the sweep over many gains,
// each gain's block listed to a disk unit (or, for comparison, nowhere), its
// poles marked on the EGA screen. GH = (s+1)(s+3) / (s
// (s+2)(s+4)(s+5)(s+6)(s+7)(s^2+2s+5)(s^2+4s+8)).
//
// Every allocation is counted, and the most blocks alive at once, so that a
// pass of 30,000 gains can be seen to need no more memory than one of 3,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "dialogue/console_frame_reporter.h"
#include "dialogue/dialogue.h"
#include "platform/display_adapter.h"
#include "plot/plot_layer.h"
#include "support/allocation_counter.h"
#include "support/ega_screen.h"
#include "support/fakes.h"
#include "support/order_ten.h"
#include "textio/textio.h"

namespace {

using namespace rl;

void setUp(dialogue::RunState& st, const testing::OpenLoop& p, std::int16_t points,
           std::int16_t unit) {
  testing::useEgaPlotArea(st);
  testing::useEgaColours(st);
  st.outputDestination = unit;
  st.ghNum = p.num;
  st.ghDen = p.den;
  st.lowestReal = -7.0f;
  st.highestReal = 0.5f;
  st.highestImag = 3.5f;
  st.currentGain = 0.0f;
  st.increment = 0.01f;
  st.multiplier = 1.0f;
  st.points = points;
}

void BM_PlotPass(benchmark::State& state) {
  const auto points = static_cast<std::int16_t>(state.range(0));
  const auto unit = static_cast<std::int16_t>(state.range(1));  // 2: disk listing, 0: none
  const testing::OpenLoop problem = testing::orderTenOpenLoop();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rl-bench-pass-" + std::to_string(::getpid())))
          .string();
  testing::StringOutput out, err, printer, aux;
  testing::ScriptedInput in;
  textio::TextIO io(textio::Devices{out, err, in, printer, aux, {}});
  dialogue::ConsoleFrameReporter reporter(io);
  platform::DisplayAdapter display;
  plot::PlotLayer plot(display, reporter);
  testing::FakeKeyboard keys;  // Enter at every wait: one pass, no continuation
  testing::FakeSpeaker speaker;
  dialogue::Dialogue d({io, plot, keys, speaker, nullptr, false});

  long allocations = 0;
  long peakGrowth = 0;
  for (auto _ : state) {
    setUp(d.state(), problem, points, unit);
    io.openUnit(2, path, "UNKNOWN");
    io.rewindUnit(2);
    const long before = rl::bench::allocations.load();
    const long liveBefore = rl::bench::liveBlocks.load();
    rl::bench::peakLiveBlocks = liveBefore;
    d.drawRootLocus();
    allocations += rl::bench::allocations.load() - before;
    peakGrowth = std::max(peakGrowth, rl::bench::peakLiveBlocks.load() - liveBefore);
    io.closeUnit(2, "KEEP");
  }
  const double gains = static_cast<double>(points) * static_cast<double>(state.iterations());
  state.counters["allocs_per_gain"] = benchmark::Counter(static_cast<double>(allocations) / gains);
  state.counters["peak_live_blocks"] = benchmark::Counter(static_cast<double>(peakGrowth));
  state.counters["listing_MB"] =
      benchmark::Counter(static_cast<double>(std::filesystem::file_size(path)) / 1.0e6);
  state.SetItemsProcessed(static_cast<std::int64_t>(gains));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlotPass)
    ->Args({3000, 2})
    ->Args({30000, 2})
    ->Args({30000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
