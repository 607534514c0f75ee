#include "sketch/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <numeric>

namespace rl::sketch {

namespace {

constexpr int kMaxIterations = 1000;
constexpr long double kEps = std::numeric_limits<long double>::epsilon();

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
    d = d * x + v;
    v = v * x + c;
    size = size * r + std::fabs(c);
  }
  Evaluation e{};
  e.exactZero = v == 0.0L;
  e.atRoundingLevel = std::abs(v) <= 4.0L * static_cast<long double>(n + 1) * kEps * size;
  if (e.exactZero) {
    return e;
  }
  // Inside: p'/p = d/v. Outside: p'/p = x (n - x r'/r).
  e.logDerivative = outside ? x * (static_cast<long double>(n) - x * d / v) : d / v;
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
    if (!std::isfinite(logs[static_cast<std::size_t>(k)])) {
      continue;
    }
    while (hull.size() >= 2) {
      const int a = hull[hull.size() - 2];
      const int b = hull.back();
      const long double cross =
          (logs[static_cast<std::size_t>(b)] - logs[static_cast<std::size_t>(a)]) * (k - a) -
          (logs[static_cast<std::size_t>(k)] - logs[static_cast<std::size_t>(a)]) * (b - a);
      if (cross > 0.0L) {
        break;
      }
      hull.pop_back();
    }
    hull.push_back(k);
  }
  std::vector<LongComplex> z;
  const long double twoPi = 2.0L * std::numbers::pi_v<long double>;
  for (std::size_t e = 0; e + 1 < hull.size(); ++e) {
    const int k = hull[e];
    const int h = hull[e + 1] - k;
    const long double radius =
        std::exp((logs[static_cast<std::size_t>(k)] - logs[static_cast<std::size_t>(k + h)]) / h);
    for (int j = 0; j < h; ++j) {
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
      LongComplex repulsion = 0.0L;
      for (std::size_t j = 0; j < n; ++j) {
        const LongComplex diff = z[i] - z[j];
        if (j != i && diff != 0.0L) {
          repulsion += 1.0L / diff;
        }
      }
      const LongComplex denominator = e.logDerivative - repulsion;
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

// Radius of the Weierstrass inclusion disc of z[i], widened by the rounding
// error of the residual and by the error already in the coefficients.
long double inclusionRadius(const LongPoly& p, const std::vector<LongComplex>& z, std::size_t i,
                            long double coefficientError) {
  const long double residual = std::abs(evaluate(p, z[i]));
  const long double rounding =
      (4.0L * static_cast<long double>(p.size()) * kEps + coefficientError) *
      termSize(p, std::abs(z[i]));
  long double product = std::fabs(p.front());
  for (std::size_t j = 0; j < z.size(); ++j) {
    if (j != i) {
      product *= std::abs(z[i] - z[j]);
    }
  }
  if (product == 0.0L) {
    return std::numeric_limits<long double>::infinity();
  }
  return static_cast<long double>(z.size()) * (residual + rounding) / product;
}

std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// A q-fold root is a simple root of the (q-1)-th derivative, where it is well
// conditioned: Newton steps on that derivative from the cluster mean, kept
// only while they reduce its modulus and stay near the cluster.
LongComplex refineMultipleRoot(const LongPoly& p, LongComplex mean, long double spread, int q) {
  LongPoly f = p;
  for (int k = 1; k < q; ++k) {
    f = derivative(f);
  }
  const LongPoly df = derivative(f);
  LongComplex z = mean;
  long double size = std::abs(evaluate(f, z));
  for (int step = 0; step < 20 && size > 0.0L; ++step) {
    const LongComplex slope = evaluate(df, z);
    if (slope == 0.0L) {
      break;
    }
    const LongComplex next = z - evaluate(f, z) / slope;
    const long double nextSize = std::abs(evaluate(f, next));
    if (!(nextSize < size) || std::abs(next - mean) > 2.0L * spread) {
      break;
    }
    z = next;
    size = nextSize;
  }
  return z;
}

// Replaces every connected group of overlapping inclusion discs by one
// multiple root.
void mergeClusters(const LongPoly& p, std::vector<LongComplex>& z, long double coefficientError) {
  const std::size_t n = z.size();
  std::vector<long double> radius(n);
  for (std::size_t i = 0; i < n; ++i) {
    radius[i] = inclusionRadius(p, z, i, coefficientError);
  }
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (std::abs(z[i] - z[j]) <= radius[i] + radius[j]) {
        parent[findRoot(parent, i)] = findRoot(parent, j);
      }
    }
  }
  std::vector<LongComplex> sum(n, 0.0L);
  std::vector<int> count(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = findRoot(parent, i);
    sum[r] += z[i];
    ++count[r];
  }
  std::vector<LongComplex> merged(n);
  for (std::size_t r = 0; r < n; ++r) {
    if (count[r] > 1) {
      const LongComplex mean = sum[r] / static_cast<long double>(count[r]);
      long double spread = 0.0L;
      for (std::size_t i = 0; i < n; ++i) {
        if (findRoot(parent, i) == r) {
          spread = std::max(spread, std::abs(z[i] - mean));
        }
      }
      merged[r] = refineMultipleRoot(p, mean, spread, count[r]);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = findRoot(parent, i);
    if (count[r] > 1) {
      z[i] = merged[r];
    }
  }
}

std::complex<double> tidied(LongComplex z) {
  std::complex<double> d(static_cast<double>(z.real()), static_cast<double>(z.imag()));
  if (std::fabs(d.imag()) <= kRealRootTolerance * std::max(1.0, std::abs(d))) {
    d.imag(0.0);
  }
  return d;
}

bool allFinite(std::span<const double> c) {
  return std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

bool isRealRoot(std::complex<double> root) {
  return root.imag() == 0.0;
}

std::vector<std::complex<double>> solveLongPoly(const LongPoly& input, double coefficientError) {
  LongPoly p = input;
  stripLeadingZeros(p);
  std::vector<std::complex<double>> roots;
  while (p.size() > 1 && p.back() == 0.0L) {
    p.pop_back();
    roots.emplace_back(0.0, 0.0);
  }
  if (p.size() == 2) {
    roots.emplace_back(static_cast<double>(-p[1] / p[0]), 0.0);
  } else if (p.size() > 2) {
    std::vector<LongComplex> z = startingPoints(p);
    aberthIterations(p, z);
    mergeClusters(p, z, std::fabs(static_cast<long double>(coefficientError)));
    for (const LongComplex& r : z) {
      roots.push_back(tidied(r));
    }
  }
  std::sort(roots.begin(), roots.end(), [](std::complex<double> a, std::complex<double> b) {
    return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
  });
  return roots;
}

std::vector<std::complex<double>> solvePolynomial(std::span<const double> coeffsHighestFirst,
                                                  double coefficientError) {
  if (!allFinite(coeffsHighestFirst) || !std::isfinite(coefficientError)) {
    return {};
  }
  return solveLongPoly(toLongPoly(coeffsHighestFirst), coefficientError);
}

}  // namespace rl::sketch
