/*
 * Finds the roots of a real polynomial in two layers. The solve functions turn a relative
 * coefficient error into one absolute bound per coefficient, let distinctRootsWithin decide
 * multiplicities, and repeat each root accordingly. Separately, rootEstimates gives raw values: it
 * splits off zeros at the origin, solves a first-order remainder directly, and otherwise passes
 * the hull's starting points to the simultaneous iteration, which refines them in place.
 */
#include "sketch/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <numeric>

#include "sketch/root_multiplicity.h"

namespace rl::sketch {

namespace {

// When this limit is reached the estimates are kept as they stand, and the caller is not told.
constexpr int kMaxIterations = 1000;
constexpr long double kEps = std::numeric_limits<long double>::epsilon();

// With exactZero set, logDerivative is left at 0 and means nothing, so exactZero has to be tested
// first.
struct Evaluation {
  LongComplex logDerivative;  // p'(z) / p(z)
  bool atRoundingLevel;       // |p(z)| within the rounding error of evaluating it
  bool exactZero;
};

// p'/p at z. Outside the unit disc the reversed polynomial is evaluated at 1/z
// so that no power of z is formed: p(z) = z^n r(1/z).
Evaluation evaluateAt(const LongPoly& p, LongComplex z) {
  const int n = orderOf(p);
  const bool outside = std::abs(z) > 1.0L;
  const LongComplex x = outside ? 1.0L / z : z;
  LongComplex v = 0.0L;
  LongComplex d = 0.0L;
  long double size = 0.0L;
  const long double r = std::abs(x);
  for (int i = 0; i <= n; ++i) {
    const long double c =
        outside ? p[static_cast<std::size_t>(n - i)] : p[static_cast<std::size_t>(i)];
    // d takes the value of v from before this step, so this line must precede the update of v;
    // swapped, d would no longer be the derivative.
    d = d * x + v;
    v = v * x + c;
    size = size * r + std::fabs(c);
  }
  Evaluation e{};
  e.exactZero = v == 0.0L;
  // The threshold scales with the sum of the term moduli, not with |p(z)|, which cancellation can
  // make far smaller.
  e.atRoundingLevel = std::abs(v) <= 4.0L * static_cast<long double>(n + 1) * kEps * size;
  if (e.exactZero) {
    return e;
  }
  // Inside: p'/p = d/v. Outside: p'/p = x (n - x r'/r).
  e.logDerivative = outside ? x * (static_cast<long double>(n) - x * d / v) : d / v;
  // For p = z - 2 at z = 4: x = 0.25, v = 0.5 and d = -2, giving 0.25 (1 + 1) = 0.5, which is 1 /
  // (4 - 2).
  return e;
}

// Starting points on circles from the upper convex hull of (k, log|a_k|),
// a_k the coefficient of z^k: a hull edge from k to k+h stands for h roots of
// modulus (|a_k| / |a_(k+h)|)^(1/h).
std::vector<LongComplex> startingPoints(const LongPoly& p) {
  const int n = orderOf(p);
  std::vector<int> hull;
  std::vector<long double> logs(static_cast<std::size_t>(n + 1));
  for (int k = 0; k <= n; ++k) {
    const long double a = std::fabs(p[static_cast<std::size_t>(n - k)]);
    logs[static_cast<std::size_t>(k)] =
        a > 0.0L ? std::log(a) : -std::numeric_limits<long double>::infinity();
  }
  for (int k = 0; k <= n; ++k) {
    // A zero coefficient has no finite logarithm and cannot be a hull vertex; an edge simply spans
    // it.
    if (!std::isfinite(logs[static_cast<std::size_t>(k)])) {
      continue;
    }
    while (hull.size() >= 2) {
      const int a = hull[hull.size() - 2];
      const int b = hull.back();
      const long double cross =
          (logs[static_cast<std::size_t>(b)] - logs[static_cast<std::size_t>(a)]) * (k - a) -
          (logs[static_cast<std::size_t>(k)] - logs[static_cast<std::size_t>(a)]) * (b - a);
      // Positive means b lies strictly above the chord from a to k and stays; points on or below
      // the chord are dropped, so collinear edges become one circle.
      if (cross > 0.0L) {
        break;
      }
      hull.pop_back();
    }
    hull.push_back(k);
  }
  std::vector<LongComplex> z;
  const long double twoPi = 2.0L * std::numbers::pi_v<long double>;
  // The edge lengths add up to n only because the caller ensures nonzero first and last
  // coefficients. For z^2 - 101z + 100 the two radii are 100/101 and 101, near the roots 1 and
  // 100.
  for (std::size_t e = 0; e + 1 < hull.size(); ++e) {
    const int k = hull[e];
    const int h = hull[e + 1] - k;
    const long double radius =
        std::exp((logs[static_cast<std::size_t>(k)] - logs[static_cast<std::size_t>(k + h)]) / h);
    for (int j = 0; j < h; ++j) {
      // The constant turn keeps two opposite points off the real axis. Started at 1 and -1, the
      // iteration for z^2 + 1 would stay real and never reach j and -j.
      const long double angle = twoPi * j / h + twoPi * k / n + 0.4L;
      z.push_back(std::polar(radius, angle));
    }
  }
  return z;
}

void aberthIterations(const LongPoly& p, std::vector<LongComplex>& z) {
  const std::size_t n = z.size();
  std::vector<bool> done(n, false);
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    bool allDone = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (done[i]) {
        continue;
      }
      const Evaluation e = evaluateAt(p, z[i]);
      if (e.exactZero) {
        done[i] = true;
        continue;
      }
      // Finished estimates still repel the others, which keeps two estimates from settling on the
      // same simple root. Updates are in place, so later estimates already see the moved ones.
      LongComplex repulsion = 0.0L;
      for (std::size_t j = 0; j < n; ++j) {
        const LongComplex diff = z[i] - z[j];
        // Coinciding estimates are skipped, since their reciprocal difference would be a division
        // by zero.
        if (j != i && diff != 0.0L) {
          repulsion += 1.0L / diff;
        }
      }
      const LongComplex denominator = e.logDerivative - repulsion;
      // Without a usable denominator the estimate stays where it is for this pass.
      if (denominator != 0.0L && std::isfinite(std::abs(denominator))) {
        z[i] -= 1.0L / denominator;
      }
      // One step is taken after the residual reaches rounding level.
      done[i] = e.atRoundingLevel;
      allDone = allDone && done[i];
    }
    if (allDone) {
      return;
    }
  }
}

bool allFinite(std::span<const double> c) {
  return std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

// An exact test suffices for solver results, whose real roots carry an imaginary part of exactly
// 0; raw values from rootEstimates give no such guarantee.
bool isRealRoot(std::complex<double> root) {
  return root.imag() == 0.0;
}

std::vector<LongComplex> rootEstimates(const LongPoly& input) {
  LongPoly p = input;
  stripLeadingZeros(p);
  std::vector<LongComplex> roots;
  // Each exact zero at the end is one factor z. Removing them also gives startingPoints the
  // nonzero constant term it needs; {1, 0, 0} yields two zero roots and leaves a constant.
  while (p.size() > 1 && p.back() == 0.0L) {
    p.pop_back();
    roots.emplace_back(0.0L, 0.0L);
  }
  if (p.size() == 2) {
    roots.emplace_back(-p[1] / p[0], 0.0L);
  } else if (p.size() > 2) {
    std::vector<LongComplex> z = startingPoints(p);
    aberthIterations(p, z);
    roots.insert(roots.end(), z.begin(), z.end());
  }
  return roots;
}

std::vector<std::complex<double>> solveLongPoly(const LongPoly& p, double coefficientError) {
  LongPoly bound(p.size());
  // The sign of the error is dropped so that bounds are never negative: 0.01 on a coefficient of
  // -50 allows 0.5.
  const long double error = std::fabs(static_cast<long double>(coefficientError));
  std::transform(p.begin(), p.end(), bound.begin(),
                 [error](long double c) { return error * std::fabs(c); });
  std::vector<std::complex<double>> roots;
  // No sorting happens here, so the order of the result is that of distinctRootsWithin.
  for (const DistinctRoot& r : distinctRootsWithin(p, bound))
    roots.insert(roots.end(), static_cast<std::size_t>(r.multiplicity), r.value);
  return roots;
}

std::vector<std::complex<double>> solvePolynomial(std::span<const double> coeffsHighestFirst,
                                                  double coefficientError) {
  // The error is checked too, because an infinite or NaN value would spoil the bounds of all
  // coefficients.
  if (!allFinite(coeffsHighestFirst) || !std::isfinite(coefficientError)) {
    return {};
  }
  return solveLongPoly(toLongPoly(coeffsHighestFirst), coefficientError);
}

}  // namespace rl::sketch
