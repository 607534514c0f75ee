#include "response/realisation.h"

#include <cmath>
#include <cstddef>

namespace rl::response {

namespace {

std::size_t at(int n, int row, int col) { return static_cast<std::size_t>(row * n + col); }

}  // namespace

StateSpace realise(const Rational& t) {
  StateSpace sys;
  const int n = static_cast<int>(t.den.size()) - 1;
  sys.n = n;
  const double lead = t.den.front();
  std::vector<double> den(t.den.size()), num(t.den.size(), 0.0);
  for (std::size_t i = 0; i < den.size(); ++i) den[i] = t.den[i] / lead;
  // The numerator aligned at the constant term with the denominator's slots.
  const std::size_t offset = t.den.size() - t.num.size();
  for (std::size_t i = 0; i < t.num.size(); ++i) num[offset + i] = t.num[i] / lead;
  sys.d = num[0];
  sys.a.assign(static_cast<std::size_t>(n * n), 0.0);
  sys.b.assign(static_cast<std::size_t>(n), 0.0);
  sys.c.assign(static_cast<std::size_t>(n), 0.0);
  if (n == 0) return sys;
  // x_1 .. x_n are y_0 and its first n-1 derivatives for the input
  // u / den(s); the last row carries the monic denominator.
  for (int i = 0; i + 1 < n; ++i) sys.a[at(n, i, i + 1)] = 1.0;
  for (int j = 0; j < n; ++j) {
    const std::size_t k = static_cast<std::size_t>(n - j);  // coefficient of s^j
    sys.a[at(n, n - 1, j)] = -den[k];
    sys.c[static_cast<std::size_t>(j)] = num[k] - sys.d * den[k];
  }
  sys.b[static_cast<std::size_t>(n - 1)] = 1.0;
  balance(sys);
  return sys;
}

void balance(StateSpace& sys) {
  const int n = sys.n;
  bool changed = true;
  for (int sweep = 0; changed && sweep < 100; ++sweep) {
    changed = false;
    for (int i = 0; i < n; ++i) {
      double colNorm = 0.0, rowNorm = 0.0;
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        colNorm += std::abs(sys.a[at(n, j, i)]);
        rowNorm += std::abs(sys.a[at(n, i, j)]);
      }
      if (colNorm == 0.0 || rowNorm == 0.0) continue;
      // The power of two f that brings colNorm * f and rowNorm / f closest.
      const int shift = static_cast<int>(std::lround(std::log2(rowNorm / colNorm) / 2.0));
      if (shift == 0) continue;
      const double f = std::ldexp(1.0, shift);
      // Column i times f and row i divided by f only when it pays clearly.
      if (colNorm * f + rowNorm / f >= 0.95 * (colNorm + rowNorm)) continue;
      for (int j = 0; j < n; ++j) {
        sys.a[at(n, j, i)] *= f;
        sys.a[at(n, i, j)] /= f;
      }
      sys.b[static_cast<std::size_t>(i)] /= f;
      sys.c[static_cast<std::size_t>(i)] *= f;
      changed = true;
    }
  }
}

}  // namespace rl::response
