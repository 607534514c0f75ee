#include "numerics/root_finder_lanes.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <array>
#include <cstddef>

#include "numerics/polynomial.h"
#include "numerics/root_lanes_kernel.h"

namespace rl::numerics {
namespace {

// Tasks handed to a kernel in one call: enough that the lanes seldom wait
// for the last one, few enough to sit on the stack.
constexpr std::size_t kTasksPerCall = 128;

using Kernel = void (*)(const lanes::Task*, std::size_t, const lanes::Limits&);

Kernel kernelFor(LaneKernel kernel) {
  if (!laneKernelAvailable(kernel)) kernel = LaneKernel::Fastest;
  if (kernel == LaneKernel::Fastest) {
    kernel = laneKernelAvailable(LaneKernel::Avx512) ? LaneKernel::Avx512
             : laneKernelAvailable(LaneKernel::Avx2) ? LaneKernel::Avx2
                                                     : LaneKernel::Baseline;
  }
  switch (kernel) {
    case LaneKernel::Avx512:
      return lanes::solveAvx512;
    case LaneKernel::Avx2:
      return lanes::solveAvx2;
    case LaneKernel::Baseline:
    case LaneKernel::Fastest:
      break;
  }
  return lanes::solveBaseline;
}

bool sizesFit(const RootSearch& s) {
  if (s.n < 0 || s.n > kMaxWorkOrder) return false;
  const auto roots = static_cast<std::size_t>(s.n);
  return s.c.re().size() > roots && s.c.im().size() > roots && s.rr.size() >= roots &&
         s.ri.size() >= roots;
}

// findRoots up to its Newton searches: the zero roots split off at the top,
// the markers stored, and a linear polynomial solved. Returns the number of
// coefficients left for the searches; below 3 there is nothing left to do.
int prepare(const RootSearch& s) {
  if (s.n == 0 || !sizesFit(s)) return 0;
  float* cr = s.c.re().data();
  float* ci = s.c.im().data();
  int m = s.n + 1;
  while (m > 1 && cr[0] == 0.0f && ci[0] == 0.0f) {
    for (int k = 0; k < m - 1; ++k) {
      cr[k] = cr[k + 1];
      ci[k] = ci[k + 1];
    }
    s.rr[m - 2] = 0.0f;
    s.ri[m - 2] = 0.0f;
    cr[m - 1] = 0.0f;
    ci[m - 1] = 0.0f;
    m = m - 1;
  }
  if (m <= 1) return 0;
  for (int k = 0; k < m - 1; ++k) {
    s.rr[k] = kRootNotFound;
    s.ri[k] = kRootNotFound;
  }
  if (m > 2) return m;
  const double cr0 = cr[0];
  const double ci0 = ci[0];
  const double cr1 = cr[1];
  const double ci1 = ci[1];
  const double q = cr1 * cr1 + ci1 * ci1;
  if (q != 0.0) {
    s.rr[0] = static_cast<float>(-(cr0 * cr1 + ci0 * ci1) / q);
    s.ri[0] = static_cast<float>((cr0 * ci1 - ci0 * cr1) / q);
  }
  return 0;
}

#if defined(__x86_64__)
// The vector units the processor has and the system saves the registers of
// (YMM state for AVX2; opmask and all 512 bits of the 32 registers as well
// for AVX-512). Read from the processor when first asked for, not by the
// compiler's processor check, which its support library runs at every
// start as soon as it is linked: CPUID traps to the hypervisor on a virtual
// machine, and that check was a tenth of a millisecond of every run, long
// sweep or none.
struct VectorUnits {
  bool avx2 = false;
  bool avx512 = false;
};

VectorUnits readVectorUnits() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_max(0, nullptr) < 7) return {};
  __cpuid(1, a, b, c, d);
  if ((c & bit_OSXSAVE) == 0) return {};
  unsigned saved = 0, high = 0;
  __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
  constexpr unsigned kYmmState = 0x06;  // SSE, AVX
  constexpr unsigned kZmmState = 0xe6;  // and opmask, ZMM upper halves, ZMM16-31
  __cpuid_count(7, 0, a, b, c, d);
  return {(saved & kYmmState) == kYmmState && (b & bit_AVX2) != 0,
          (saved & kZmmState) == kZmmState && (b & bit_AVX512F) != 0};
}

const VectorUnits& vectorUnits() {
  static const VectorUnits units = readVectorUnits();
  return units;
}
#endif

}  // namespace

bool laneKernelAvailable(LaneKernel kernel) {
  switch (kernel) {
    case LaneKernel::Fastest:
    case LaneKernel::Baseline:
      return true;
#if defined(__x86_64__)
    case LaneKernel::Avx2:
      return vectorUnits().avx2;
    case LaneKernel::Avx512:
      return vectorUnits().avx512;
#else
    case LaneKernel::Avx2:
    case LaneKernel::Avx512:
      return false;
#endif
  }
  return false;
}

void findRootsOfMany(std::span<const RootSearch> searches, std::int16_t iterationLimit,
                     float residualTolerance, float stepTolerance, LaneKernel kernel) {
  const Kernel solve = kernelFor(kernel);
  const lanes::Limits limits{static_cast<double>(iterationLimit),
                             static_cast<double>(residualTolerance),
                             static_cast<double>(stepTolerance)};
  std::array<lanes::Task, kTasksPerCall> tasks;
  std::size_t count = 0;
  for (const RootSearch& s : searches) {
    const int m = prepare(s);
    if (m == 0) continue;
    tasks[count++] = lanes::Task{s.c.re().data(), s.c.im().data(), s.rr.data(), s.ri.data(), m};
    if (count == tasks.size()) {
      solve(tasks.data(), count, limits);
      count = 0;
    }
  }
  if (count > 0) solve(tasks.data(), count, limits);
}

}  // namespace rl::numerics
