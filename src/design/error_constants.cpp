/*
 * Finds each limit at the origin by comparing the lowest non-zero terms of numerator and
 * denominator, so no polynomial is evaluated near s = 0.
 */
#include "design/error_constants.h"

namespace rl::design {
namespace {

// The power of the lowest non-zero term, and its coefficient.
struct LowestTerm {
  int power = 0;
  double coefficient = 0.0;
};

// Scans upward from the constant term: {1, 2, 0} gives power 1, coefficient 2.
LowestTerm lowestTerm(const Coefficients& p) {
  for (std::size_t i = p.size(); i-- > 0;)
    if (p[i] != 0.0) return {static_cast<int>(p.size() - 1 - i), p[i]};
  return {};
}

// lim s^power K N(s)/D(s) as s -> 0.
ErrorConstant limitAtOrigin(const OpenLoop& loop, double gain, int power) {
  const LowestTerm n = lowestTerm(loop.num), d = lowestTerm(loop.den);
  if (n.coefficient == 0.0) return 0.0;
  // The net power of s left over. For 10/(s^2 + 2s), d.power is 1: power 0 gives -1, infinite;
  // power 1 gives 10/2 = 5; power 2 gives 0.
  const int excess = n.power + power - d.power;
  if (excess > 0) return 0.0;
  if (excess < 0) return std::nullopt;
  return gain * n.coefficient / d.coefficient;
}

}  // namespace

ErrorConstant ErrorConstants::of(ErrorKind kind) const {
  switch (kind) {
    case ErrorKind::Position:
      return kp;
    case ErrorKind::Velocity:
      return kv;
    case ErrorKind::Acceleration:
      return ka;
  }
  return kp;
}

ErrorConstants errorConstants(const OpenLoop& loop, double gain) {
  return {limitAtOrigin(loop, gain, 0), limitAtOrigin(loop, gain, 1),
          limitAtOrigin(loop, gain, 2)};
}

}  // namespace rl::design
