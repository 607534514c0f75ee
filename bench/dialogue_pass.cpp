// Whole plot passes: the sweep over many gains, each gain's block listed to
// a disk unit (or, for comparison, nowhere), its poles marked on the EGA
// screen. Two problems: the order-10 GH = (s+1)(s+3) / (s (s+2)(s+4)(s+5)
// (s+6)(s+7)(s^2+2s+5)(s^2+4s+8)) and the order-100 GH = 1 / (s^100 + 1).
//
// BM_PlotPass is one pass at a time, on one thread or on every hardware
// thread. BM_ThreadsOverSerial runs the same pass both ways in each
// iteration and reports both times and their ratio, and the threaded time
// over the floor the machine allows: the serial time shared evenly over
// every hardware thread (over_floor 1.0 would be a perfect share).
//
// Every allocation is counted, and the most blocks alive at once, so that a
// pass of 30,000 gains can be seen to need no more memory than one of 3,000.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

#include "adapter/display_adapter.h"
#include "dialogue/console_frame_reporter.h"
#include "dialogue/dialogue.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"
#include "seams/deferred_signals.h"
#include "support/allocation_counter.h"
#include "support/dialogue_probe.h"
#include "support/fakes.h"
#include "support/order_hundred.h"
#include "support/order_ten.h"
#include "support/pass_setup.h"
#include "textio/textio.h"

namespace {

using namespace rl;

struct Problem {
  testing::OpenLoop gh;
  float lowestReal, highestReal, highestImag;  // as the open-loop report leaves them
};

Problem problemOfOrder(int order) {
  if (order == 100) return {testing::orderHundredOpenLoop(), -1.0f, 1.0f, 1.0f};
  return {testing::orderTenOpenLoop(), -7.0f, 0.5f, 3.5f};
}

int machineThreads() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Signals watched as the program watches them, none ever arriving: the
// listing's writes take the program's path.
class QuietSignals final : public seams::DeferredSignals {
 public:
  int pendingSignal() const override { return 0; }
  sigset_t deferredSet() const override {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
  }
  void handleContinue() const override {}
};

// A dialogue over fakes, its listing file in the temporary folder.
class PassBench {
 public:
  PassBench()
      : path_((std::filesystem::temp_directory_path() /
               ("rl-bench-pass-" + std::to_string(::getpid())))
                  .string()) {}
  ~PassBench() { std::filesystem::remove(path_); }

  // One pass; its time in seconds.
  double run(const Problem& p, std::int16_t points, std::int16_t unit, int threads) {
    dialogue::Dialogue d({io_, plot_, keys_, speaker_, nullptr, false, false, threads});
    const testing::PassSetup setup{p.gh,  p.lowestReal, p.highestReal, p.highestImag, 0.0f,
                                   0.01f, 1.0f,         points,        unit};
    testing::setUpPass(testing::DialogueProbe::state(d), setup);
    io_.openUnit(2, path_, "UNKNOWN");
    io_.rewindUnit(2);
    const long before = bench::allocations.load();
    const long liveBefore = bench::liveBlocks.load();
    bench::peakLiveBlocks = liveBefore;
    const auto start = std::chrono::steady_clock::now();
    d.drawRootLocus(testing::reportFor(setup));
    io_.closeUnit(2, "KEEP");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    allocations_ += bench::allocations.load() - before;
    peakGrowth_ = std::max(peakGrowth_, bench::peakLiveBlocks.load() - liveBefore);
    return took.count();
  }

  void report(benchmark::State& state, double gains) const {
    state.counters["allocs_per_gain"] =
        benchmark::Counter(static_cast<double>(allocations_) / gains);
    state.counters["peak_live_blocks"] = benchmark::Counter(static_cast<double>(peakGrowth_));
    state.counters["listing_MB"] =
        benchmark::Counter(static_cast<double>(std::filesystem::file_size(path_)) / 1.0e6);
  }

 private:
  std::string path_;
  testing::StringOutput out_, err_, printer_, aux_;
  testing::ScriptedInput in_;
  QuietSignals signals_;
  textio::TextIO io_{textio::Devices{out_, err_, in_, printer_, aux_, {}, &signals_}};
  dialogue::ConsoleFrameReporter reporter_{io_};
  adapter::DisplayAdapter display_;
  plot::DisplayCanvas screen_{display_};
  plot::PlotLayer plot_{screen_, reporter_};
  testing::FakeKeyboard keys_;  // Enter at every wait: one pass, no continuation
  testing::FakeSpeaker speaker_;
  long allocations_ = 0;
  long peakGrowth_ = 0;
};

// Arguments: problem order, gains, listing unit (2 disk, 0 none), threads
// (0: every hardware thread).
void BM_PlotPass(benchmark::State& state) {
  const Problem problem = problemOfOrder(static_cast<int>(state.range(0)));
  const auto points = static_cast<std::int16_t>(state.range(1));
  const auto unit = static_cast<std::int16_t>(state.range(2));
  const int threads = state.range(3) == 0 ? machineThreads() : static_cast<int>(state.range(3));
  PassBench bench;
  for (auto _ : state) bench.run(problem, points, unit, threads);
  const double gains = static_cast<double>(points) * static_cast<double>(state.iterations());
  bench.report(state, gains);
  state.counters["threads"] = benchmark::Counter(threads);
  state.SetItemsProcessed(static_cast<std::int64_t>(gains));
}
BENCHMARK(BM_PlotPass)
    ->ArgNames({"order", "gains", "unit", "threads"})
    ->Args({10, 3000, 2, 1})
    ->Args({10, 30000, 2, 1})
    ->Args({10, 30000, 0, 1})
    ->Args({10, 3000, 2, 0})
    ->Args({10, 30000, 2, 0})
    ->Args({10, 30000, 0, 0})
    ->Args({10, 20, 2, 0})
    ->Unit(benchmark::kMillisecond);

// Arguments: problem order, gains; the listing on disk. Each iteration runs
// the pass on one thread, then on every hardware thread.
void BM_ThreadsOverSerial(benchmark::State& state) {
  const Problem problem = problemOfOrder(static_cast<int>(state.range(0)));
  const auto points = static_cast<std::int16_t>(state.range(1));
  PassBench bench;
  double serial = 0.0;
  double parallel = 0.0;
  for (auto _ : state) {
    serial += bench.run(problem, points, 2, 1);
    parallel += bench.run(problem, points, 2, machineThreads());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["serial_ms"] = benchmark::Counter(1e3 * serial / n);
  state.counters["parallel_ms"] = benchmark::Counter(1e3 * parallel / n);
  state.counters["ratio"] = benchmark::Counter(serial / parallel);
  state.counters["floor_ms"] = benchmark::Counter(1e3 * serial / n / machineThreads());
  state.counters["over_floor"] = benchmark::Counter(parallel * machineThreads() / serial);
  state.counters["threads"] = benchmark::Counter(machineThreads());
  bench.report(state, 2.0 * static_cast<double>(points) * n);
}
BENCHMARK(BM_ThreadsOverSerial)
    ->ArgNames({"order", "gains"})
    ->Args({10, 30000})
    ->Args({100, 32767})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
