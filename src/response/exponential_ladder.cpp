#include "response/exponential_ladder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace rl::response {

namespace {

using Matrix = std::vector<double>;

Matrix product(const Matrix& x, const Matrix& y, int m) {
  Matrix r(x.size(), 0.0);
  for (int i = 0; i < m; ++i) {
    for (int k = 0; k < m; ++k) {
      const double xik = x[static_cast<std::size_t>(i * m + k)];
      if (xik == 0.0) continue;
      const double* yRow = &y[static_cast<std::size_t>(k * m)];
      double* rRow = &r[static_cast<std::size_t>(i * m)];
      for (int j = 0; j < m; ++j) rRow[j] += xik * yRow[j];
    }
  }
  return r;
}

double oneNorm(const Matrix& x, int m) {
  double best = 0.0;
  for (int j = 0; j < m; ++j) {
    double sum = 0.0;
    for (int i = 0; i < m; ++i) sum += std::abs(x[static_cast<std::size_t>(i * m + j)]);
    best = std::max(best, sum);
  }
  return best;
}

// exp(X) - I by its Taylor series in Horner form, for ||X|| <= 1/2: the
// terms kept make the remainder smaller than the rounding of the sum.
Matrix exponentialLessIdentity(const Matrix& x, int m, double norm) {
  int terms = 1;
  double remainder = norm;  // norm^terms / terms!, relative to norm
  while (remainder > std::numeric_limits<double>::epsilon() / 4.0 && terms < 30) {
    ++terms;
    remainder *= norm / terms;
  }
  // S = I + X/2 (I + X/3 (... (I + X/terms))), then E = X S.
  Matrix s(x.size(), 0.0);
  for (int i = 0; i < m; ++i) s[static_cast<std::size_t>(i * m + i)] = 1.0;
  for (int k = terms; k >= 2; --k) {
    Matrix xs = product(x, s, m);
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) {
        const std::size_t ij = static_cast<std::size_t>(i * m + j);
        s[ij] = (i == j ? 1.0 : 0.0) + xs[ij] / k;
      }
    }
  }
  return product(x, s, m);
}

}  // namespace

ExponentialLadder::ExponentialLadder(const StateSpace& sys, double h)
    : m_(sys.n + 1), levels_(kFinestLevel + 1), scratch_(static_cast<std::size_t>(m_)) {
  const int n = sys.n, m = m_;
  Matrix mh(static_cast<std::size_t>(m * m), 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) mh[static_cast<std::size_t>(i * m + j)] = sys.at(i, j) * h;
    mh[static_cast<std::size_t>(i * m + n)] = sys.b[static_cast<std::size_t>(i)] * h;
  }
  // The finest level, or a finer one still when M h is large (a stiff
  // system): the series needs ||M h / 2^start|| <= 1/2.
  const double norm = oneNorm(mh, m);
  int start = kFinestLevel;
  while (std::ldexp(norm, -start) > 0.5) ++start;
  for (double& v : mh) v = std::ldexp(v, -start);
  Matrix e = exponentialLessIdentity(mh, m, std::ldexp(norm, -start));
  for (int level = start; level > 0; --level) {
    if (level <= kFinestLevel) levels_[static_cast<std::size_t>(level)] = e;
    Matrix squared = product(e, e, m);
    for (std::size_t k = 0; k < e.size(); ++k) e[k] = 2.0 * e[k] + squared[k];
  }
  levels_[0] = std::move(e);
}

void ExponentialLadder::advance(std::span<double> z, int level) const {
  const Matrix& e = levels_[static_cast<std::size_t>(level)];
  const int m = m_;
  for (int i = 0; i < m; ++i) {
    const double* row = &e[static_cast<std::size_t>(i * m)];
    double sum = 0.0;
    for (int j = 0; j < m; ++j) sum += row[j] * z[static_cast<std::size_t>(j)];
    scratch_[static_cast<std::size_t>(i)] = sum;
  }
  for (int i = 0; i < m; ++i) z[static_cast<std::size_t>(i)] += scratch_[static_cast<std::size_t>(i)];
}

}  // namespace rl::response
