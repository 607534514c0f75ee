// Cost of tracing the whole locus: the order-10 open loop the other
// benchmarks use, and an order-50 one with 25 complex pole pairs and five
// complex zero pairs, whose forty branches run off to infinity. Its poles
// lie evenly on a line, as Wilkinson's roots do, so its double coefficients
// fix only the first few pairs: rounding alone moves the others by more than
// their spacing, and what its trace follows there is largely noise.
//
// The high orders the tracer must finish in time (at most 100 ms at order
// 50 and 300 ms at order 100 on one core, every branch traced to its zero or
// out of the region): poles evenly around the unit circle, which double
// coefficients do fix (at order 100 the open loop of the sweep benchmarks),
// with and without a pair of zeros. "arrived" is 1 when the trace ended
// where its rule says rather than at a cap.
#include <benchmark/benchmark.h>

#include <cmath>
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

// Steps between consecutive vertices, inside the region, longer than the
// step bound: a time is worth little when the trace it bought has jumps.
std::size_t overlongSteps(const rl::trace::Trace& t) {
  const auto inside = [&](std::complex<double> s) {
    return std::abs(s - t.regionCentre) <= t.regionRadius;
  };
  std::size_t n = 0;
  for (const rl::trace::Branch& b : t.branches)
    for (std::size_t i = 1; i < b.size(); ++i)
      if ((inside(b[i].s) || inside(b[i - 1].s)) && std::abs(b[i].s - b[i - 1].s) > t.stepBound)
        ++n;
  return n;
}

// Besides the time: the vertices per branch, whether the trace ended at its
// cap or work limit rather than at the final gain its rule chooses (and if
// at the work limit), and how many of its steps broke the step bound.
void traceAndCount(benchmark::State& state, const std::vector<double>& num,
                   const std::vector<double>& den) {
  rl::trace::Trace t;
  for (auto _ : state) {
    t = rl::trace::traceLocus(num, den);
    benchmark::DoNotOptimize(t.finalGain);
  }
  state.counters["vertices"] =
      t.branches.empty() ? 0.0 : static_cast<double>(t.branches.front().size());
  state.counters["capped"] = t.capped ? 1.0 : 0.0;
  state.counters["outOfWork"] = t.outOfWork ? 1.0 : 0.0;
  state.counters["overlong"] = static_cast<double>(overlongSteps(t));
  state.counters["arrived"] = t.status == rl::trace::TraceStatus::Ok && !t.capped ? 1.0 : 0.0;
}

// s^n + 1: n poles evenly around the unit circle.
std::vector<double> circle(int n) {
  std::vector<double> p(static_cast<std::size_t>(n) + 1, 0.0);
  p.front() = 1.0;
  p.back() = 1.0;
  return p;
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

void BM_TraceCircle(benchmark::State& state) {
  traceAndCount(state, {1.0}, circle(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TraceCircle)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// Two zeros at -1 +- j, inside the circle of poles.
void BM_TraceCircleWithZeros(benchmark::State& state) {
  traceAndCount(state, {1.0, 2.0, 2.0}, circle(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TraceCircleWithZeros)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
