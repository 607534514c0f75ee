// The root finder one polynomial at a time against the lanes finder, on the
// closed-loop polynomials of a sweep: the order-10 open loop over 30,000
// gains, and the order-100 one over 2,000. One thread; the figure to read is
// the time per polynomial (1 / items_per_second).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "numerics/constant_first.h"
#include "numerics/polynomial.h"
#include "numerics/polynomial_algebra.h"
#include "numerics/root_finder.h"
#include "numerics/root_finder_lanes.h"
#include "support/order_hundred.h"
#include "support/order_ten.h"
#include "support/root_finder_settings.h"

namespace {

using rl::numerics::kSlots;
using rl::numerics::LaneKernel;

using rl::testing::kItmax;
using rl::testing::kTolf;
using rl::testing::kTolz;

// A sweep's characteristic polynomials, constant first, and room for roots.
struct Sweep {
  std::vector<std::array<float, kSlots>> cr, ci, rr, ri;
  std::vector<std::int16_t> n;
  std::vector<rl::numerics::RootSearch> searches;
};

Sweep sweepOf(const rl::testing::OpenLoop& gh, int gains) {
  Sweep s;
  s.cr.resize(gains);
  s.ci.resize(gains);
  s.rr.resize(gains);
  s.ri.resize(gains);
  for (int i = 0; i < gains; ++i) {
    rl::numerics::Polynomial p;
    rl::numerics::characteristicPolynomial(gh.den.c, gh.den.order, gh.num.c, gh.num.order,
                                           0.01f * static_cast<float>(i + 1), p.c, p.order);
    rl::numerics::constantFirstOf(p, s.cr[i], s.ci[i]);
    s.n.push_back(p.order);
  }
  for (int i = 0; i < gains; ++i) {
    s.searches.push_back({rl::numerics::ConstantFirst<float>(s.cr[i], s.ci[i]), s.rr[i], s.ri[i],
                          s.n[i]});
  }
  return s;
}

Sweep& sweepFor(int order) {
  static Sweep ten = sweepOf(rl::testing::orderTenOpenLoop(), 30000);
  static Sweep hundred = sweepOf(rl::testing::orderHundredOpenLoop(), 2000);
  return order == 10 ? ten : hundred;
}

void BM_OneAtATime(benchmark::State& state) {
  Sweep& s = sweepFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const rl::numerics::RootSearch& r : s.searches) {
      rl::numerics::findRoots(r.c, r.rr, r.ri, r.n, kItmax, kTolf, kTolz);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(s.searches.size()));
}
BENCHMARK(BM_OneAtATime)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Groups of `group` polynomials per call, as a sweep's batches hand them over.
void BM_InLanes(benchmark::State& state) {
  Sweep& s = sweepFor(static_cast<int>(state.range(0)));
  const auto group = static_cast<std::size_t>(state.range(1));
  const auto kernel = static_cast<LaneKernel>(state.range(2));
  if (!rl::numerics::laneKernelAvailable(kernel)) {
    state.SkipWithError("the processor cannot run this build of the lanes kernel");
    return;
  }
  const std::span<const rl::numerics::RootSearch> all(s.searches);
  for (auto _ : state) {
    for (std::size_t i = 0; i < all.size(); i += group) {
      rl::numerics::findRootsOfMany(all.subspan(i, std::min(group, all.size() - i)), kItmax,
                                    kTolf, kTolz, kernel);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(s.searches.size()));
}
BENCHMARK(BM_InLanes)
    ->ArgsProduct({{10, 100},
                   {2, 8, 16, 64, 1024},
                   {static_cast<long>(LaneKernel::Avx512), static_cast<long>(LaneKernel::Avx2),
                    static_cast<long>(LaneKernel::Baseline)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
