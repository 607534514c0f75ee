// Cost of tracing the whole locus: the order-10 open loop the other
// benchmarks use, and an order-50 one with 25 complex pole pairs and five
// complex zero pairs, whose forty branches run off to infinity.
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "support/order_ten.h"
#include "trace/locus_trace.h"

namespace {

std::vector<double> inDouble(const rl::numerics::Polynomial& p) {
  return {p.c.begin(), p.c.begin() + p.order + 1};
}

// The monic polynomial with these conjugate pairs as roots.
std::vector<double> fromPairs(const std::vector<std::complex<double>>& pairs) {
  std::vector<double> p{1.0};
  for (const auto& r : pairs) {
    const double quad[3] = {1.0, -2.0 * r.real(), std::norm(r)};
    std::vector<double> next(p.size() + 2, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = 0; j < 3; ++j) next[i + j] += p[i] * quad[j];
    p = next;
  }
  return p;
}

void traceAndCount(benchmark::State& state, const std::vector<double>& num,
                   const std::vector<double>& den) {
  std::size_t vertices = 0;
  for (auto _ : state) {
    const rl::trace::Trace t = rl::trace::traceLocus(num, den);
    vertices = t.branches.empty() ? 0 : t.branches.front().size();
    benchmark::DoNotOptimize(t.finalGain);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_TraceOrderTen(benchmark::State& state) {
  const rl::testing::OpenLoop gh = rl::testing::orderTenOpenLoop();
  traceAndCount(state, inDouble(gh.num), inDouble(gh.den));
}
BENCHMARK(BM_TraceOrderTen)->Unit(benchmark::kMillisecond);

void BM_TraceOrderFifty(benchmark::State& state) {
  std::vector<std::complex<double>> poles;
  for (int k = 1; k <= 25; ++k) poles.emplace_back(-0.5 - 0.1 * k, 0.2 * k);
  std::vector<std::complex<double>> zeros;
  for (int k = 1; k <= 5; ++k) zeros.emplace_back(-1.0 - 0.2 * k, 0.3 * k + 0.1);
  traceAndCount(state, fromPairs(zeros), fromPairs(poles));
}
BENCHMARK(BM_TraceOrderFifty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
