// Crossings of a line of constant damping ratio: the r > 0 and K > 0 with
// D(r u) + K N(r u) = 0 for the unit direction u = -zeta + j sqrt(1 - zeta^2).
// K is real there exactly when Im(D(r u) conj N(r u)) = 0, a real polynomial
// in r found like the imaginary-axis crossings, which are the case zeta = 0.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sketch/root_multiplicity.h"
#include "sketch/sketch_parts.h"
#include "sketch/uncertain_poly.h"

namespace rl::sketch {

namespace {

// Largest residual |D + K N| accepted, relative to the size of its terms.
constexpr long double kResidual = 1e-7L;

// The gain at s when -D(s)/N(s) is finite, positive and real enough that
// D(s) + K N(s) vanishes to rounding level; 0 otherwise.
long double realGainAt(const LongPoly& num, const LongPoly& den, LongComplex s) {
  const LongComplex n = evaluate(num, s);
  const LongComplex d = evaluate(den, s);
  const long double nSize = termSize(num, std::abs(s));
  const long double dSize = termSize(den, std::abs(s));
  if (std::abs(n) <= kNegligible * nSize || std::abs(d) <= kNegligible * dSize) return 0.0L;
  const long double k = -(d * std::conj(n)).real() / std::norm(n);
  if (!(k > 0.0L) || !std::isfinite(static_cast<double>(k))) return 0.0L;
  if (std::abs(d + k * n) > kResidual * (dSize + k * nSize)) return 0.0L;
  return k;
}

// q / r for a q whose constant term is zero.
UncertainPoly dividedByR(UncertainPoly q) {
  if (!q.value.empty()) q.value.pop_back();
  if (!q.magnitude.empty()) q.magnitude.pop_back();
  return q;
}

}  // namespace

std::vector<DampingCrossing> dampingLineCrossings(const UncertainPoly& num, const UncertainPoly& den,
                                                  double zeta) {
  std::vector<DampingCrossing> out;
  if (!(zeta > 0.0 && zeta < 1.0) || num.value.empty() || den.value.empty()) return out;
  const long double z = zeta;
  const LongComplex u(-z, std::sqrt(1.0L - z * z));
  const long double angle = std::numbers::pi_v<long double> - std::acos(z);
  // The data taken as exact: within their error close crossings could merge,
  // though a rounding of the data moves each far less than they lie apart.
  const UncertainAxisParts dr = uncertainOnRay({den.value, den.magnitude, 0.0L}, angle);
  const UncertainAxisParts nr = uncertainOnRay({num.value, num.magnitude, 0.0L}, angle);
  // Im(D conj N) = B_D A_N - A_D B_N; B vanishes at r = 0, so r divides it.
  const UncertainPoly q = dividedByR(
      uncertainDifference(uncertainProduct(dr.im, nr.re), uncertainProduct(dr.re, nr.im)));
  // Zero everywhere: the locus runs along the line, and no point of it stands out.
  if (q.value.empty() || std::all_of(q.value.begin(), q.value.end(),
                                     [](long double c) { return c == 0.0L; }))
    return out;
  for (const DistinctRoot& root : distinctRootsWithin(q.value, q.errorBound())) {
    if (root.value.imag() != 0.0 || !(root.value.real() > 0.0)) continue;
    const LongComplex s = static_cast<long double>(root.value.real()) * u;
    const long double k = realGainAt(num.value, den.value, s);
    if (k > 0.0L)
      out.push_back({zeta, {static_cast<double>(s.real()), static_cast<double>(s.imag())},
                     static_cast<double>(k)});
  }
  std::sort(out.begin(), out.end(),
            [](const DampingCrossing& a, const DampingCrossing& b) { return a.gain < b.gain; });
  return out;
}

}  // namespace rl::sketch
