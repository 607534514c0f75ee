// Cost of one closed-loop step response with its figures: the realisation,
// the exponential ladder, the samples and the search for the figures'
// times. The order-10 loop GH = (s+1)(s+3) / (s (s+2)(s+4)(s+5)(s+6)(s+7)
// (s^2+2s+5)(s^2+4s+8)) is stable at the gain used and gets every figure;
// the order-100 loop 1 / (s^100 + 1) is unstable at every positive gain, so
// it costs the poles, the ladder and the samples of one span.
#include <benchmark/benchmark.h>

#include "response/step_response.h"
#include "support/order_hundred.h"
#include "support/order_ten.h"
#include "support/problem_setup.h"

namespace {

using namespace rl;

response::Loop unityLoop(const testing::OpenLoop& gh) {
  return {gh.num, gh.den, testing::poly({1}), testing::poly({1})};
}

void BM_StepResponse(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  const response::Loop loop =
      unityLoop(order == 100 ? testing::orderHundredOpenLoop() : testing::orderTenOpenLoop());
  const double gain = order == 100 ? 0.5 : 20.0;
  for (auto _ : state) {
    response::StepResponse r = response::stepResponse(loop, gain);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StepResponse)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
