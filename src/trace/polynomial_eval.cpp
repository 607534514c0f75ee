#include <algorithm>
#include <cmath>

#include "sketch/polynomial_roots.h"
#include "trace/trace_parts.h"

namespace rl::trace {

std::complex<double> evaluate(std::span<const double> p, std::complex<double> s) {
  std::complex<double> v = 0.0;
  for (double c : p) v = v * s + c;
  return v;
}

std::complex<double> derivativeAt(std::span<const double> p, std::complex<double> s) {
  std::complex<double> v = 0.0;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i + 1 < n; ++i) v = v * s + p[i] * static_cast<double>(n - 1 - i);
  return v;
}

double termSize(std::span<const double> p, double modulus) {
  double v = 0.0;
  for (double c : p) v = v * modulus + std::fabs(c);
  return v;
}

std::vector<double> closedLoop(std::span<const double> num, std::span<const double> den,
                               double gain) {
  const std::size_t n = std::max(num.size(), den.size());
  std::vector<double> c(n, 0.0);
  for (std::size_t i = 0; i < den.size(); ++i) c[n - den.size() + i] = den[i];
  for (std::size_t i = 0; i < num.size(); ++i) c[n - num.size() + i] += gain * num[i];
  return c;
}

Roots closedLoopRoots(std::span<const double> num, std::span<const double> den, double gain,
                      double coefficientError) {
  const std::vector<double> c = closedLoop(num, den, gain);
  return sketch::solvePolynomial(c, coefficientError);
}

}  // namespace rl::trace
