/*
 * Carries polynomials through arithmetic with a magnitude beside each coefficient: values keep
 * their signs and may cancel, while magnitudes go through the same operation with nothing
 * cancelling. One relative error per polynomial scales the magnitudes into absolute bounds, and
 * operations that round add roundingOf to it. Polynomials enter as coefficients or roots, are
 * combined by product, derivative and difference, and can be split into real and imaginary parts
 * along the imaginary axis or a ray. Results pass through trimmed, which keeps the two lists
 * equally long.
 */
#include "sketch/uncertain_poly.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace rl::sketch {

namespace {

constexpr long double kEps = std::numeric_limits<long double>::epsilon();

// Rounding added by one operation that sums `terms` products per coefficient.
long double roundingOf(std::size_t terms) {
  return 2.0L * static_cast<long double>(terms + 1) * kEps;
}

// Drops the leading coefficients that are zero in value from both lists.
UncertainPoly trimmed(UncertainPoly p) {
  std::size_t lead = 0;
  while (lead < p.value.size() && p.value[lead] == 0.0L) ++lead;
  // Only exact zeros go; a leading value that is merely smaller than its error bound stays. Both
  // lists lose the same count, so entry k still describes the same power, and an all-zero
  // polynomial becomes empty.
  p.value.erase(p.value.begin(), p.value.begin() + static_cast<std::ptrdiff_t>(lead));
  p.magnitude.erase(p.magnitude.begin(), p.magnitude.begin() + static_cast<std::ptrdiff_t>(lead));
  return p;
}

LongPoly absolute(const LongPoly& p) {
  LongPoly a(p.size());
  std::transform(p.begin(), p.end(), a.begin(), [](long double c) { return std::fabs(c); });
  return a;
}

// a + sign * b, aligned at the constant term, without dropping anything.
LongPoly alignedSum(const LongPoly& a, const LongPoly& b, long double sign) {
  const std::size_t size = std::max(a.size(), b.size());
  LongPoly c(size, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) c[size - a.size() + i] += a[i];
  for (std::size_t i = 0; i < b.size(); ++i) c[size - b.size() + i] += sign * b[i];
  return c;
}

LongPoly rawProduct(const LongPoly& a, const LongPoly& b) {
  // Empty means the zero polynomial; without this check two empty lists would wrap the unsigned
  // size below.
  if (a.empty() || b.empty()) return {};
  LongPoly c(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

// {3, 2, 1} gives {6, 2}; a constant gives the empty list.
LongPoly rawDerivative(const LongPoly& p) {
  LongPoly d;
  const int n = orderOf(p);
  for (int i = 0; i < n; ++i)
    d.push_back(p[static_cast<std::size_t>(i)] * static_cast<long double>(n - i));
  return d;
}

}  // namespace

LongPoly UncertainPoly::errorBound() const {
  LongPoly e(magnitude.size());
  std::transform(magnitude.begin(), magnitude.end(), e.begin(),
                 [this](long double m) { return relativeError * m; });
  return e;
}

UncertainPoly uncertainFromCoefficients(const LongPoly& c, long double relativeError) {
  return trimmed({c, absolute(c), relativeError});
}

UncertainPoly uncertainFromRoots(long double lead, const std::vector<DistinctRoot>& roots) {
  UncertainPoly p{{lead}, {std::fabs(lead)}, 0.0L};
  std::size_t order = 0;
  for (const DistinctRoot& r : roots) {
    const long double re = r.value.real();
    const long double im = r.value.imag();
    if (im < 0.0L) continue;  // multiplied in with its conjugate
    const bool real = im == 0.0L;
    const long double square = re * re + im * im;
    const LongPoly factor = real ? LongPoly{1.0L, -re} : LongPoly{1.0L, -2.0L * re, square};
    // The factor with its signs made positive, so that cancellation cannot shrink the bound: roots
    // 3 and -3 give value {1, 0, -9} but magnitude {1, 6, 9}.
    const LongPoly size =
        real ? LongPoly{1.0L, std::fabs(re)} : LongPoly{1.0L, 2.0L * std::fabs(re), square};
    for (int k = 0; k < r.multiplicity; ++k) {
      p.value = rawProduct(p.value, factor);
      p.magnitude = rawProduct(p.magnitude, size);
      order += factor.size() - 1;
    }
  }
  // Charged once for the whole expansion, from the final degree: two real roots give
  // roundingOf(5), which is 12 kEps.
  p.relativeError = roundingOf(2 * order + 1);
  return trimmed(p);
}

UncertainPoly uncertainProduct(const UncertainPoly& a, const UncertainPoly& b) {
  // The most products that can meet in one coefficient: 2 when lists of 3 and 2 are multiplied.
  const std::size_t terms = std::min(a.value.size(), b.value.size());
  return trimmed({rawProduct(a.value, b.value), rawProduct(a.magnitude, b.magnitude),
                  a.relativeError + b.relativeError + roundingOf(terms)});
}

UncertainPoly uncertainDerivative(const UncertainPoly& a) {
  return trimmed({rawDerivative(a.value), rawDerivative(a.magnitude),
                  a.relativeError + roundingOf(1)});
}

UncertainPoly uncertainDifference(const UncertainPoly& a, const UncertainPoly& b) {
  // Magnitudes add although values subtract: 5 - 5 leaves value 0 with magnitude 10. The larger
  // relative error then covers both operands.
  return trimmed({alignedSum(a.value, b.value, -1.0L), alignedSum(a.magnitude, b.magnitude, 1.0L),
                  std::max(a.relativeError, b.relativeError) + roundingOf(1)});
}

UncertainAxisParts uncertainOnImaginaryAxis(const UncertainPoly& p) {
  const ImaginaryAxisParts value = onImaginaryAxis(p.value);
  const ImaginaryAxisParts size = onImaginaryAxis(p.magnitude);
  // Each part is padded to the longer of its two lists so that value and
  // magnitude stay aligned at the constant term.
  auto part = [&p](const LongPoly& v, const LongPoly& m) {
    const LongPoly zeros(std::max(v.size(), m.size()), 0.0L);
    // Powers of j bring minus signs into the magnitudes too, so absolute makes them bounds again.
    // Sign changes do not round, so the relative error passes unchanged.
    return trimmed(
        {alignedSum(zeros, v, 1.0L), absolute(alignedSum(zeros, m, 1.0L)), p.relativeError});
  };
  return {part(value.re, size.re), part(value.im, size.im)};
}

UncertainAxisParts uncertainOnRay(const UncertainPoly& p, long double angle) {
  const int n = orderOf(p.value);
  // Sine and cosine never exceed 1 in size, so p's own magnitudes bound both parts, even where a
  // value nearly vanishes.
  UncertainAxisParts parts{{LongPoly(p.value.size(), 0.0L), p.magnitude, 0.0L},
                           {LongPoly(p.value.size(), 0.0L), p.magnitude, 0.0L}};
  for (int i = 0; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // u^power from the angle itself, so that no power drifts off the unit circle.
    const long double turn = angle * static_cast<long double>(n - i);
    parts.re.value[k] = p.value[k] * std::cos(turn);
    parts.im.value[k] = p.value[k] * std::sin(turn);
  }
  // The sine and cosine of a large angle carry a few roundings of it.
  const long double error = p.relativeError + roundingOf(static_cast<std::size_t>(n) + 1);
  parts.re.relativeError = parts.im.relativeError = error;
  parts.re = trimmed(parts.re);
  parts.im = trimmed(parts.im);
  return parts;
}

}  // namespace rl::sketch
