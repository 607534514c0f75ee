// The root finder for many polynomials at once. Each polynomial's search is
// a chain of dependent adds and multiplies, so a processor waits on it most
// of the time; here the searches of several polynomials run side by side,
// one in each lane of a vector, and finish in about the time of one. The
// results are findRoots's, bit for bit.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/constant_first.h"

namespace rl::numerics {

// One polynomial and room for its roots, as findRoots takes them.
struct RootSearch {
  ConstantFirst<float> c{{}, {}};
  std::span<float> rr;
  std::span<float> ri;
  std::int16_t n = 0;
};

// Which build of the side-by-side searches runs: the fastest the processor
// has, the one any x86-64 runs (two lanes), or the one for AVX2 (four) or
// AVX-512 (eight). One the processor cannot run gives way to the fastest it
// can.
enum class LaneKernel { Fastest, Baseline, Avx2, Avx512 };

// Whether the processor runs that build.
bool laneKernelAvailable(LaneKernel kernel);

// Does for each search what findRoots(s.c, s.rr, s.ri, s.n, iterationLimit,
// residualTolerance, stepTolerance) would, with the same results bit for bit
// (and the same changes to the coefficients). The searches must not share
// storage.
void findRootsOfMany(std::span<const RootSearch> searches, std::int16_t iterationLimit,
                     float residualTolerance, float stepTolerance,
                     LaneKernel kernel = LaneKernel::Fastest);

}  // namespace rl::numerics
