// Imaginary-axis crossings: the w >= 0 and K > 0 with D(jw) + K N(jw) = 0.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sketch/root_multiplicity.h"
#include "sketch/rule_checks.h"
#include "sketch/sketch_parts.h"
#include "sketch/uncertain_poly.h"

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

CrossingResult imaginaryAxisCrossings(const UncertainPoly& uncertainNum,
                                      const UncertainPoly& uncertainDen) {
  const LongPoly& num = uncertainNum.value;
  const LongPoly& den = uncertainDen.value;
  CrossingResult result;
  // The origin: K = -D(0)/N(0).
  const long double n0 = num.back();
  const long double d0 = den.back();
  const AxisCrossing origin{0.0, n0 != 0.0L ? static_cast<double>(-d0 / n0) : 0.0};
  if (n0 != 0.0L && d0 != 0.0L && isAxisCrossing(uncertainNum, uncertainDen, origin)) {
    result.crossings.push_back(origin);
  }
  // For w > 0, K real means Im(D(jw) conj(N(jw))) = 0, an odd polynomial in w.
  const UncertainAxisParts dj = uncertainOnImaginaryAxis(uncertainDen);
  const UncertainAxisParts nj = uncertainOnImaginaryAxis(uncertainNum);
  const UncertainPoly q = uncertainDifference(uncertainProduct(dj.im, nj.re),
                                              uncertainProduct(dj.re, nj.im));
  if (q.value.empty()) {
    result.alongAxis = positiveSomewhere(num, den);
    return result;
  }
  const UncertainPoly s{oddPartOverW(q.value), oddPartOverW(q.magnitude), q.relativeError};
  for (const DistinctRoot& root : distinctRootsWithin(s.value, s.errorBound())) {
    const std::complex<double> u = root.value;
    if (u.imag() != 0.0 || !(u.real() > 0.0)) {
      continue;
    }
    const long double w = std::sqrt(static_cast<long double>(u.real()));
    const GainAt g = gainAt(num, den, w);
    const bool repeated = !result.crossings.empty() &&
                          std::fabs(result.crossings.back().omega - static_cast<double>(w)) <=
                              1e-9 * std::max(1.0, static_cast<double>(w));
    const AxisCrossing crossing{static_cast<double>(w), g.gain};
    if (g.valid && !repeated && isAxisCrossing(uncertainNum, uncertainDen, crossing)) {
      result.crossings.push_back(crossing);
    }
  }
  return result;
}

}  // namespace rl::sketch
