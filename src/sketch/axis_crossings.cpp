// Imaginary-axis crossings: the w >= 0 and K > 0 with D(jw) + K N(jw) = 0.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sketch/polynomial_roots.h"
#include "sketch/sketch_parts.h"

namespace rl::sketch {

namespace {

// Largest residual |D + K N| accepted, relative to the size of its terms.
constexpr long double kResidual = 1e-7L;

// Gains tried when D(jw)/N(jw) is real everywhere, to see whether it is
// positive anywhere.
constexpr int kSamples = 41;

struct GainAt {
  bool valid = false;
  double gain = 0.0;
};

// The gain K = -D(jw)/N(jw) when it is finite, positive and real enough that
// D(jw) + K N(jw) vanishes to rounding level.
GainAt gainAt(const LongPoly& num, const LongPoly& den, long double w) {
  const LongComplex s(0.0L, w);
  const LongComplex n = evaluate(num, s);
  const LongComplex d = evaluate(den, s);
  const long double nSize = termSize(num, w);
  const long double dSize = termSize(den, w);
  if (std::abs(n) <= kNegligible * nSize || std::abs(d) <= kNegligible * dSize) {
    return {};
  }
  const long double k = -(d * std::conj(n)).real() / std::norm(n);
  if (!(k > 0.0L) || !std::isfinite(static_cast<double>(k))) {
    return {};
  }
  if (std::abs(d + k * n) > kResidual * (dSize + k * nSize)) {
    return {};
  }
  return {true, static_cast<double>(k)};
}

// S with Q(w) = w S(w^2) for the odd polynomial Q.
LongPoly oddPartOverW(const LongPoly& q) {
  const int order = orderOf(q);
  LongPoly s;
  for (int i = 0; i <= order; ++i) {
    const int power = order - i;
    if (power % 2 == 1) {
      s.push_back(q[static_cast<std::size_t>(i)]);
    }
  }
  stripLeadingZeros(s);
  return s;
}

bool positiveSomewhere(const LongPoly& num, const LongPoly& den) {
  for (int i = 0; i < kSamples; ++i) {
    if (gainAt(num, den, std::ldexp(0.37L, i - kSamples / 2)).valid) {
      return true;
    }
  }
  return false;
}

}  // namespace

CrossingResult imaginaryAxisCrossings(const LongPoly& num, const LongPoly& den,
                                      double coefficientError) {
  CrossingResult result;
  // The origin: K = -D(0)/N(0).
  const long double n0 = num.back();
  const long double d0 = den.back();
  if (n0 != 0.0L && d0 != 0.0L && -d0 / n0 > 0.0L) {
    result.crossings.push_back({0.0, static_cast<double>(-d0 / n0)});
  }
  // For w > 0, K real means Im(D(jw) conj(N(jw))) = 0, an odd polynomial in w.
  const ImaginaryAxisParts dj = onImaginaryAxis(den);
  const ImaginaryAxisParts nj = onImaginaryAxis(num);
  const LongPoly q = subtract(multiply(dj.im, nj.re), multiply(dj.re, nj.im));
  if (q.empty()) {
    result.alongAxis = positiveSomewhere(num, den);
    return result;
  }
  for (std::complex<double> u : solveLongPoly(oddPartOverW(q), coefficientError)) {
    if (!isRealRoot(u) || !(u.real() > 0.0)) {
      continue;
    }
    const long double w = std::sqrt(static_cast<long double>(u.real()));
    const GainAt g = gainAt(num, den, w);
    const bool repeated = !result.crossings.empty() &&
                          std::fabs(result.crossings.back().omega - static_cast<double>(w)) <=
                              1e-9 * std::max(1.0, static_cast<double>(w));
    if (g.valid && !repeated) {
      result.crossings.push_back({static_cast<double>(w), g.gain});
    }
  }
  return result;
}

}  // namespace rl::sketch
