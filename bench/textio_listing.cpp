// Text I/O throughput: a listing of one million E11.4 fields written to a
// disk unit, a problem file of 101-coefficient records read back, and the
// E-field editing itself against snprintf("%.3E") on the same values.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "support/allocation_counter.h"
#include "support/fakes.h"
#include "textio/edit.h"
#include "textio/textio.h"

namespace {

using namespace rl::textio;
using rl::testing::ScriptedInput;
using rl::testing::StringOutput;

// Each value takes two blanks and an 11-character field, so four values make a 52-character line.
constexpr Layout kListingLine = "4(2X,E11.4)";
constexpr Layout kRecord = "I4,101(E12.4)";

// The seed is fixed, so every run and both formatting benchmarks work on the same values. The
// three shift-and-xor steps never turn a nonzero state into zero, so the sequence cannot get stuck
// there.
std::vector<float> sampleValues(std::size_t n) {
  std::vector<float> v(n);
  std::uint32_t s = 2463534242u;
  for (auto& x : v) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The remainder 0 gives -1000.0 and 1999999 gives about 999.999, so both signs occur.
    float mant = static_cast<float>(s % 2000000) / 1000.0f - 1000.0f;
    // The top 11 bits modulo 13 give 0 to 12, shifted to a decimal exponent of -6 to 6.
    int e = static_cast<int>((s >> 21) % 13) - 6;
    float scale = 1.0f;
    for (int k = 0; k < (e < 0 ? -e : e); ++k) scale *= 10.0f;
    x = e < 0 ? mant / scale : mant * scale;
  }
  return v;
}

// The process id keeps two runs at the same time from sharing a file; the caller removes the file.
std::string tempPath(const char* stem) {
  return (std::filesystem::temp_directory_path() /
          (std::string(stem) + "-" + std::to_string(::getpid())))
      .string();
}

void BM_WriteListing(benchmark::State& state) {
  const std::vector<float> values = sampleValues(1000000);
  const std::string path = tempPath("rl-bench-listing");
  for (auto _ : state) {
    StringOutput out, err, printer, aux;
    ScriptedInput in;
    TextIO io(Devices{out, err, in, printer, aux, {}});
    io.openUnit(2, path, "UNKNOWN");
    // Four values are read per step without a bounds check, so the count must be a multiple of
    // four: 1000000 values make 250000 lines.
    for (std::size_t i = 0; i < values.size(); i += 4)
      io.writeFormatted(2, kListingLine, {values[i], values[i + 1], values[i + 2], values[i + 3]});
    io.closeUnit(2, "KEEP");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteListing)->Unit(benchmark::kMillisecond);

void BM_ReadProblemFile(benchmark::State& state) {
  constexpr int kRecords = 2000;
  const std::string path = tempPath("rl-bench-problem");
  const std::vector<float> values = sampleValues(101);
  {
    StringOutput out, err, printer, aux;
    ScriptedInput in;
    TextIO io(Devices{out, err, in, printer, aux, {}});
    io.openUnit(4, path, "UNKNOWN");
    for (int r = 0; r < kRecords; ++r)
      io.writeFormatted(4, kRecord, {std::int16_t{100}, std::span<const float>(values)});
    io.closeUnit(4, "KEEP");
  }
  std::array<float, 101> c{};
  for (auto _ : state) {
    StringOutput out, err, printer, aux;
    ScriptedInput in;
    TextIO io(Devices{out, err, in, printer, aux, {}});
    io.openUnit(3, path, "OLD");
    for (int r = 0; r < kRecords; ++r) {
      std::int16_t order = 0;
      auto rd = io.beginRead(3, kRecord);
      rd.take({order});
      // The order read just before sets how many coefficients follow: 100 asks for 101, exactly
      // what c holds. A larger order in the file would overrun c.
      rd.take({std::span(c.data(), static_cast<std::size_t>(order + 1))});
      rd.end();
    }
    io.closeUnit(3, "KEEP");
    benchmark::DoNotOptimize(c);
  }
  state.SetItemsProcessed(state.iterations() * kRecords * 101);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadProblemFile)->Unit(benchmark::kMillisecond);

void BM_FormatRealE11_4(benchmark::State& state) {
  const std::vector<float> values = sampleValues(4096);
  char buf[16];
  std::size_t i = 0;
  // Read after the sample vector is built, so its allocations stay out of the count.
  long before = rl::bench::allocations.load();
  for (auto _ : state) {
    // The mask wraps the index at 4096, which works because that is a power of two.
    formatReal(buf, 11, 4, values[i++ & 4095]);
    benchmark::DoNotOptimize(buf);
  }
  state.counters["allocs_per_field"] =
      benchmark::Counter(static_cast<double>(rl::bench::allocations.load() - before) /
                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatRealE11_4);

// Three decimals after the leading digit match the four significant digits of E11.4: 1234 prints
// as 1.234E+03 here and 0.1234E+04 there.
void BM_SnprintfE3(benchmark::State& state) {
  const std::vector<float> values = sampleValues(4096);
  char buf[32];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%.3E", static_cast<double>(values[i++ & 4095]));
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfE3);

}  // namespace

BENCHMARK_MAIN();
