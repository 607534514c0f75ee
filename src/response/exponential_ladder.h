// Exact steps of a linear system driven by a unit step, at a sample interval
// h and at h/2, h/4, ... h/2^kFinestLevel.
//
// For the augmented matrix M = [[A, B], [0, 0]] the augmented state
// z = [x; 1] moves over a time tau as z(t + tau) = exp(M tau) z(t): the
// matrix exponential holds the zero-order-hold step of the unit input
// exactly, so the samples carry no integration error, however stiff the
// system or however close its poles (residues, by contrast, divide by the
// distance between poles).
//
// The ladder keeps E_j = exp(M h / 2^j) - I rather than the exponential
// itself: it starts from a Taylor series at a step so small that the series
// converges in a few terms, and climbs with E_(j-1) = 2 E_j + E_j^2. Keeping
// the identity out keeps the small steps' changes to full precision, which
// a squaring of exp itself from a tiny step would round away.
#pragma once

#include <span>
#include <vector>

#include "response/realisation.h"

namespace rl::response {

// Finest level of the ladder: h / 2^40 resolves a time to 1e-12 of the
// sample interval.
inline constexpr int kFinestLevel = 40;

class ExponentialLadder {
 public:
  // The ladder of `sys` for the sample interval h > 0.
  ExponentialLadder(const StateSpace& sys, double h);

  // Dimension of the augmented state: sys.n + 1.
  int size() const { return m_; }

  // z += E_level z: the state moved on by h / 2^level (0 <= level <=
  // kFinestLevel). z holds size() entries, the last of them 1.
  void advance(std::span<double> z, int level) const;

 private:
  int m_;
  std::vector<std::vector<double>> levels_;  // E_0 .. E_kFinestLevel, m x m row-major
  mutable std::vector<double> scratch_;
};

}  // namespace rl::response
