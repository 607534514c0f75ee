// Cost of one closed-loop pole computation: characteristicPolynomial, the reversal for the
// root finder and findRoots, over the gain sweep of a typical problem, plus
// the root finder alone at growing orders. Operator new is counted to show
// that none of these calls allocates.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "numerics/constant_first.h"
#include "numerics/polynomial.h"
#include "numerics/polynomial_algebra.h"
#include "numerics/root_finder.h"
#include "support/allocation_counter.h"
#include "support/order_ten.h"
#include "support/root_finder_settings.h"

namespace {

using rl::numerics::kRootNotFound;
using rl::numerics::kSlots;
using rl::numerics::Polynomial;

using rl::testing::kItmax;
using rl::testing::kTolf;
using rl::testing::kTolz;

std::vector<float> gainSweep(int count) {
  std::vector<float> gains;
  for (int i = 0; i < count; ++i) {
    gains.push_back(static_cast<float>(0.01 * std::pow(300.0 / 0.01, i / (count - 1.0))));
  }
  return gains;
}

void BM_ClosedLoopPoles(benchmark::State& state) {
  const rl::testing::OpenLoop gh = rl::testing::orderTenOpenLoop();
  const std::vector<float> gains = gainSweep(64);
  std::size_t next = 0;
  long notFound = 0;
  long calls = 0;
  const long before = rl::bench::allocations.load();
  // The caller's arrays live in its state record and are reused from gain to
  // gain: findRoots writes every root position, and ci stays zero.
  Polynomial c;
  std::array<float, kSlots> cr{};
  std::array<float, kSlots> ci{};
  std::array<float, kSlots> rr{};
  std::array<float, kSlots> ri{};
  for (auto _ : state) {
    rl::numerics::characteristicPolynomial(gh.den.c, gh.den.order, gh.num.c, gh.num.order,
                                           gains[next], c.c, c.order);
    rl::numerics::findRoots(rl::numerics::constantFirstOf(c, cr, ci), rr, ri, c.order, kItmax,
                            kTolf, kTolz);
    benchmark::DoNotOptimize(rr);
    benchmark::DoNotOptimize(ri);
    for (int i = 0; i < c.order; ++i) notFound += (rr[i] == kRootNotFound) ? 1 : 0;
    ++calls;
    next = (next + 1) % gains.size();
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(rl::bench::allocations.load() - before) / calls);
  state.counters["markers_per_call"] =
      benchmark::Counter(static_cast<double>(notFound) / static_cast<double>(calls));
}
BENCHMARK(BM_ClosedLoopPoles);

// s^n - 0.98^n: n simple roots on a circle of radius 0.98, all of which the
// root finder finds from its fixed start up to order 100.
void BM_PolyrootsByOrder(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  std::array<float, rl::numerics::kMaxWorkOrder + 1> coefficients{};
  coefficients[0] = -static_cast<float>(std::pow(0.98, n));
  coefficients[n] = 1.0f;
  long notFound = 0;
  long calls = 0;
  const long before = rl::bench::allocations.load();
  for (auto _ : state) {
    std::array<float, rl::numerics::kMaxWorkOrder + 1> cr = coefficients;
    std::array<float, rl::numerics::kMaxWorkOrder + 1> ci{};
    std::array<float, rl::numerics::kMaxWorkOrder> rr{};
    std::array<float, rl::numerics::kMaxWorkOrder> ri{};
    rl::numerics::findRoots(rl::numerics::ConstantFirst<float>(cr, ci), rr, ri, n, kItmax, kTolf,
                            kTolz);
    benchmark::DoNotOptimize(rr);
    for (int i = 0; i < n; ++i) notFound += (rr[i] == kRootNotFound) ? 1 : 0;
    ++calls;
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(rl::bench::allocations.load() - before) / calls);
  state.counters["markers_per_call"] =
      benchmark::Counter(static_cast<double>(notFound) / static_cast<double>(calls));
}
BENCHMARK(BM_PolyrootsByOrder)->Arg(10)->Arg(20)->Arg(40)->Arg(60)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
