// Cost of the plotting layer's common drawings on the emulated display: one
// marker through plotPoints (a character, a plus), a sweep's batch of markers
// and the axis pair a root-locus frame draws.
#include <benchmark/benchmark.h>

#include <vector>

#include "adapter/display_adapter.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"
#include "support/ega_frame.h"

namespace {

struct SilentReporter : rl::plot::FrameReporter {
  void text(std::string_view) override {}
  void textI5(std::string_view, std::int16_t) override {}
  void textI4(std::string_view, std::int16_t) override {}
  void textE14_6(std::string_view, float) override {}
};

struct Bench {
  rl::adapter::DisplayAdapter display;
  SilentReporter reporter;
  rl::plot::DisplayCanvas screen{display};
  rl::plot::PlotLayer plot{screen, reporter};
  explicit Bench(std::int16_t code) {
    plot.setScreenMode(rl::plot::ScreenMode{code});
    float ymax = 5.0f;
    plot.setUpFrame(rl::testing::egaFrame(-9.0f, 1.0f, -5.0f, ymax));
  }
};

void markerBench(benchmark::State& state, std::int16_t marker) {
  Bench b(static_cast<std::int16_t>(state.range(0)));
  b.plot.setPen(rl::plot::kSolidLine, 14, marker, 14);
  const std::vector<float> x{-2.5f}, y{1.5f};
  for (auto _ : state) {
    b.plot.plotPoints(rl::plot::Join::MarkersOnly, 1, x, y);
    benchmark::ClobberMemory();
  }
}

void BM_CharacterMarker(benchmark::State& state) {
  markerBench(state, 42);
}
void BM_PlusMarker(benchmark::State& state) {
  markerBench(state, -1);
}

// The markers of 64 gains of ten poles each in one call, as a long sweep
// draws them: each pole moves a little from one gain to the next, so most
// markers land where the one before them did. Reported per marker.
void BM_SweptMarkers(benchmark::State& state) {
  Bench b(static_cast<std::int16_t>(state.range(0)));
  b.plot.setPen(rl::plot::kSolidLine, 14, 42, 14);
  std::vector<float> x, y;
  for (int gain = 0; gain < 64; ++gain)
    for (int pole = 0; pole < 10; ++pole) {
      x.push_back(-8.5f + 0.8f * static_cast<float>(pole) + 0.0004f * static_cast<float>(gain * (pole + 1)));
      y.push_back(-4.0f + 0.75f * static_cast<float>(pole) + 0.0003f * static_cast<float>(gain));
    }
  const auto n = static_cast<std::int16_t>(x.size());
  for (auto _ : state) {
    b.plot.plotPoints(rl::plot::Join::MarkersOnly, n, x, y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AxisPair(benchmark::State& state) {
  Bench b(static_cast<std::int16_t>(state.range(0)));
  for (auto _ : state) {
    b.plot.drawXAxis(-9.0f, 1.0f, 1.0f, 1, rl::plot::AxisLabels::TicksAndOrigin, 0);
    b.plot.drawYAxis(-5.0f, 5.0f, 1.0f, 1, rl::plot::AxisLabels::TicksAndOrigin, 0);
    benchmark::ClobberMemory();
  }
}

void BM_GridLine(benchmark::State& state) {
  Bench b(16);
  b.plot.setPen(rl::plot::kSolidLine, 7, rl::plot::kNoMarker, 7);
  const std::vector<float> x{-9.0f, 1.0f}, y{-5.0f, 5.0f};
  for (auto _ : state) {
    b.plot.plotPoints(rl::plot::Join::WithLines, 2, x, y);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_CharacterMarker)->Arg(16)->Arg(6)->Arg(4);
BENCHMARK(BM_PlusMarker)->Arg(16);
BENCHMARK(BM_SweptMarkers)->Arg(16)->Arg(4);
BENCHMARK(BM_AxisPair)->Arg(16)->Arg(4);
BENCHMARK(BM_GridLine);

}  // namespace

BENCHMARK_MAIN();
