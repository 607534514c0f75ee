// The builds of the lanes kernel behind findRootsOfMany: one for the
// baseline x86-64 instruction set, one for AVX2 and one for AVX-512, the
// same source compiled three times. Only plain records cross between them
// and the caller, so that nothing inline is compiled for AVX2 or AVX-512 and
// shared with code that runs on any machine: the records have no member
// initialisers, and so no constructor the linker could take from a build
// the processor cannot run.
#pragma once

#include <cstddef>

namespace rl::numerics::lanes {

// A polynomial whose search findRoots would start by Newton's method: its
// zero roots split off and its markers stored already, m >= 3 coefficients
// (constant first) left in cr + j ci, its roots going to rr + j ri.
struct Task {
  const float* cr;
  const float* ci;
  float* rr;
  float* ri;
  int m;
};

// findRoots's parameters, as it compares with them.
struct Limits {
  double iterationLimit;
  double residualTolerance;
  double stepTolerance;
};

// Finishes each task as findRoots would, bit for bit, several at once.
void solveBaseline(const Task* tasks, std::size_t count, const Limits& limits);
void solveAvx2(const Task* tasks, std::size_t count, const Limits& limits);
void solveAvx512(const Task* tasks, std::size_t count, const Limits& limits);

}  // namespace rl::numerics::lanes
