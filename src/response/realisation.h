// A state-space realisation of a proper rational function,
//   x' = A x + B u,  y = C x + D u,
// in controllable companion form, then balanced: a diagonal similarity by
// powers of two (exact in floating point) that brings each row and column of
// A to about the same size, so that a loop whose coefficients span many
// decades gives a matrix whose exponential can be formed accurately.
#pragma once

#include <vector>

#include "response/closed_loop_transfer.h"

namespace rl::response {

struct StateSpace {
  int n = 0;              // number of states: the denominator's order
  std::vector<double> a;  // n x n, row-major
  std::vector<double> b;  // n
  std::vector<double> c;  // n
  double d = 0.0;
  double at(int row, int col) const { return a[static_cast<std::size_t>(row * n + col)]; }
};

// REQUIRES: t.den is not empty and t.num has no more coefficients than t.den.
StateSpace realise(const Rational& t);

// Balances A in place with the diagonal similarity D^-1 A D (powers of two)
// and carries it into B and C, which leaves the transfer function unchanged.
void balance(StateSpace& sys);

}  // namespace rl::response
