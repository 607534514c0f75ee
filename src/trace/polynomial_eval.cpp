#include <algorithm>
#include <cmath>
#include <limits>

#include "sketch/polynomial_roots.h"
#include "trace/trace_parts.h"

namespace rl::trace {
namespace {
constexpr double kEpsilon = 2.220446049250313e-16;
// Taylor terms looked at for the reach: enough for a root of multiplicity 4.
constexpr int kReachTerms = 4;

// a b as the library computes it for finite values, without its checks for
// infinities and NaNs, which cost most of Horner's rule on complex values.
std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// x^(1/k) for the few k of the reach, without the cost of pow.
double kthRoot(double x, int k) {
  switch (k) {
    case 1:
      return x;
    case 2:
      return std::sqrt(x);
    case 3:
      return std::cbrt(x);
    default:
      return std::sqrt(std::sqrt(x));
  }
}
}  // namespace

std::complex<double> evaluate(std::span<const double> p, std::complex<double> s) {
  std::complex<double> v = 0.0;
  for (double c : p) v = times(v, s) + c;
  return v;
}

std::complex<double> derivativeAt(std::span<const double> p, std::complex<double> s) {
  std::complex<double> v = 0.0;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i + 1 < n; ++i) v = times(v, s) + p[i] * static_cast<double>(n - 1 - i);
  return v;
}

double termSize(std::span<const double> p, double modulus) {
  double v = 0.0;
  for (double c : p) v = v * modulus + std::fabs(c);
  return v;
}

std::vector<double> roundingReach(std::span<const double> c, const Roots& roots, double enough) {
  // Horner's rule errs by up to about twice the order rounding errors of the
  // term size; the margin over that keeps roots at the edge of resolution
  // from being held to the step bound one step and not the next.
  const double roundings = 8.0 * static_cast<double>(c.size()) * kEpsilon;
  std::vector<double> reach;
  reach.reserve(roots.size());
  std::vector<std::complex<double>> q(c.size());
  for (const auto& s : roots) {
    const double error = roundings * termSize(c, std::abs(s));
    // The first Taylor terms of c about s, by repeated division by (x - s):
    // each bounds the reach on its own, and taking the nearest keeps the
    // reach small, as it is, at a multiple root found where it belongs.
    std::copy(c.begin(), c.end(), q.begin());
    double r = std::numeric_limits<double>::infinity();
    std::size_t size = q.size();
    for (int k = 0; k <= kReachTerms && size > 0; ++k, --size) {
      for (std::size_t i = 1; i < size; ++i) q[i] += times(q[i - 1], s);
      if (k > 0 && q[size - 1] != 0.0) r = std::min(r, kthRoot(error / std::abs(q[size - 1]), k));
      // Further terms could only make a reach that is small enough smaller.
      if (r <= enough) break;
    }
    reach.push_back(r);
  }
  return reach;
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
