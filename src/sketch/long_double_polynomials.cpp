/*
 * Does coefficient-list arithmetic in long double for the root finder and the sketching rules.
 * Each operation that returns a polynomial strips its leading zeros last, so the front coefficient
 * is nonzero and the size gives the true order. Code that edits a list by hand must strip it again
 * before asking for its order.
 */
#include "sketch/long_double_polynomials.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rl::sketch {

LongPoly toLongPoly(std::span<const double> coeffsHighestFirst) {
  LongPoly p(coeffsHighestFirst.begin(), coeffsHighestFirst.end());
  stripLeadingZeros(p);
  return p;
}

void stripLeadingZeros(LongPoly& p) {
  // An all-zero list finds no such coefficient, so everything is erased and the canonical empty
  // list is left.
  auto first = std::find_if(p.begin(), p.end(), [](long double c) { return c != 0.0L; });
  p.erase(p.begin(), first);
}

int orderOf(const LongPoly& p) {
  return static_cast<int>(p.size()) - 1;
}

LongPoly derivative(const LongPoly& p) {
  LongPoly d;
  const int n = orderOf(p);
  // The constant term is left out: {3, 2, 5} gives {6, 2}, and a constant gives the empty list.
  for (int i = 0; i < n; ++i) {
    d.push_back(p[static_cast<std::size_t>(i)] * static_cast<long double>(n - i));
  }
  stripLeadingZeros(d);
  return d;
}

LongPoly multiply(const LongPoly& a, const LongPoly& b) {
  // With both lists empty, the unsigned size below would wrap round to a huge value.
  if (a.empty() || b.empty()) {
    return {};
  }
  LongPoly c(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      c[i + j] += a[i] * b[j];
    }
  }
  stripLeadingZeros(c);
  return c;
}

LongPoly subtract(const LongPoly& a, const LongPoly& b) {
  const std::size_t size = std::max(a.size(), b.size());
  LongPoly c(size, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The offset lines up the constant terms: {1, 2, 3} - {4, 5} gives {1, -2, -2}.
    c[size - a.size() + i] += a[i];
  }
  for (std::size_t i = 0; i < b.size(); ++i) {
    c[size - b.size() + i] -= b[i];
  }
  stripLeadingZeros(c);
  return c;
}

LongComplex evaluate(const LongPoly& p, LongComplex z) {
  LongComplex v = 0.0L;
  for (long double c : p) {
    v = v * z + c;
  }
  return v;
}

long double evaluate(const LongPoly& p, long double x) {
  long double v = 0.0L;
  for (long double c : p) {
    v = v * x + c;
  }
  return v;
}

long double termSize(const LongPoly& p, long double r) {
  long double v = 0.0L;
  for (long double c : p) {
    v = v * r + std::fabs(c);
  }
  return v;
}

ImaginaryAxisParts onImaginaryAxis(const LongPoly& p) {
  // (jw)^k is w^k times 1, j, -1, -j for k = 0, 1, 2, 3 (mod 4).
  const int n = orderOf(p);
  // Both parts start at full length so that index i keeps its power; s^3 + 2s^2 + 3s + 4 gives re
  // = -2w^2 + 4 and im = -w^3 + 3w.
  ImaginaryAxisParts parts{LongPoly(p.size(), 0.0L), LongPoly(p.size(), 0.0L)};
  for (int i = 0; i <= n; ++i) {
    const int power = n - i;
    const long double c = p[static_cast<std::size_t>(i)];
    const long double sign = (power % 4 < 2) ? 1.0L : -1.0L;
    auto& target = (power % 2 == 0) ? parts.re : parts.im;
    target[static_cast<std::size_t>(i)] = sign * c;
  }
  stripLeadingZeros(parts.re);
  stripLeadingZeros(parts.im);
  return parts;
}

}  // namespace rl::sketch
