/*
 * Finds the poles of a denominator and sorts them by their side of the imaginary axis, keeping one
 * time scale for each group. An empty pole list gives a stable summary with all scales 0.
 */
#include "response/stability.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sketch/polynomial_roots.h"

namespace rl::response {

namespace {

// A pole at the origin passes, as 0 <= 0.
bool onAxis(std::complex<double> p) { return std::abs(p.real()) <= kAxisTolerance * std::abs(p); }

bool repeatedOnAxis(const std::vector<std::complex<double>>& poles, std::size_t i) {
  for (std::size_t j = 0; j < poles.size(); ++j) {
    if (j == i || !onAxis(poles[j])) continue;
    const double size = std::max(std::abs(poles[i]), std::abs(poles[j]));
    // Two poles at the origin count as repeated, while the pair +j and -j, 2 apart at size 1, does
    // not.
    if (std::abs(poles[i] - poles[j]) <= kRepeatTolerance * size) return true;
  }
  return false;
}

}  // namespace

PoleSummary summarisePoles(const std::vector<std::complex<double>>& poles) {
  PoleSummary s;
  bool anyAxis = false, anyUnstable = false;
  for (std::size_t i = 0; i < poles.size(); ++i) {
    const std::complex<double> p = poles[i];
    // This test comes before the sign test, so 1e-12 + 1j is marginal, not unstable.
    if (onAxis(p)) {
      anyAxis = true;
      if (repeatedOnAxis(poles, i)) anyUnstable = true;
      const double w = std::abs(p.imag());
      // Here 0 means none found yet, so a pole at the origin must not be stored.
      if (w > 0.0 && (s.slowestAxisFrequency == 0.0 || w < s.slowestAxisFrequency)) {
        s.slowestAxisFrequency = w;
      }
    } else if (p.real() > 0.0) {
      anyUnstable = true;
      s.fastestGrowth = std::max(s.fastestGrowth, p.real());
    } else if (s.slowestDecay == 0.0 || -p.real() < s.slowestDecay) {
      s.slowestDecay = -p.real();
    }
  }
  s.stability = anyUnstable ? Stability::kUnstable
                : anyAxis   ? Stability::kMarginal
                            : Stability::kStable;
  return s;
}

std::vector<std::complex<double>> polesOf(const std::vector<double>& den) {
  return sketch::solvePolynomial(den);
}

}  // namespace rl::response
