/*
 * Recomputes the quantities that define break points, imaginary-axis crossings and segment ends,
 * and accepts a value only when its residual is small against the terms summed or, for a segment
 * end, when it matches a root. Break points are tested from the distinct roots: logSlope gives the
 * vanishing condition and the trend of the gain, gainOf the gain itself. Crossings are tested by
 * evaluating both polynomials directly. The functions keep no state, so each check depends on its
 * arguments alone.
 */
#include "sketch/rule_checks.h"

#include <cmath>
#include <complex>

namespace rl::sketch {

namespace {

LongComplex rootOf(const DistinctRoot& r) {
  return {static_cast<long double>(r.value.real()), static_cast<long double>(r.value.imag())};
}

LongComplex reciprocal(long double x, const DistinctRoot& r) {
  return 1.0L / (LongComplex(x) - rootOf(r));
}

// Sum of m / |x - r|^power over all roots: the size of the terms of F or F'.
long double termsOf(const DistinctRoots& zeros, const DistinctRoots& poles, long double x,
                    int power) {
  // Absolute values cannot cancel, so the sum stays a usable scale where F itself vanishes: for
  // poles at 0 and -2 and x = -1, F is -1 + 1 = 0 while this gives 2, which allows a residual of
  // 2e-9.
  long double sum = 0.0L;
  for (const DistinctRoots* list : {&zeros, &poles})
    for (const DistinctRoot& r : *list)
      sum += r.multiplicity * std::pow(std::abs(reciprocal(x, r)), power);
  return sum;
}

bool sameGain(long double k, double gain) {
  return k > 0.0L && std::isfinite(static_cast<double>(k)) &&
         std::fabs(k - gain) <= kCheckResidual * k;
}

}  // namespace

long double logSlope(const DistinctRoots& zeros, const DistinctRoots& poles, long double x) {
  long double f = 0.0L;
  for (const DistinctRoot& p : poles) f += p.multiplicity * std::real(reciprocal(x, p));
  for (const DistinctRoot& z : zeros) f -= z.multiplicity * std::real(reciprocal(x, z));
  return f;
}

long double logSlopeDerivative(const DistinctRoots& zeros, const DistinctRoots& poles,
                               long double x) {
  long double f = 0.0L;
  for (const DistinctRoot& p : poles) f -= p.multiplicity * std::real(std::pow(reciprocal(x, p), 2));
  for (const DistinctRoot& z : zeros) f += z.multiplicity * std::real(std::pow(reciprocal(x, z), 2));
  return f;
}

long double gainOf(const DistinctRoots& zeros, const DistinctRoots& poles, long double numLead,
                   long double denLead, long double x) {
  // Conjugate factors multiply to a real number, so the imaginary part dropped at the end is only
  // rounding. For D = s(s + 2), N = 1 and x = -1 the product is -1 * -1 * 1 = 1.
  LongComplex k = -denLead / numLead;
  for (const DistinctRoot& p : poles) k *= std::pow(LongComplex(x) - rootOf(p), p.multiplicity);
  for (const DistinctRoot& z : zeros) k /= std::pow(LongComplex(x) - rootOf(z), z.multiplicity);
  return k.real();
}

bool isBreakPoint(const DistinctRoots& zeros, const DistinctRoots& poles, long double numLead,
                  long double denLead, const BreakPoint& b, double halfWidth) {
  const long double s = b.sigma;
  // Written as a negated <= so that a NaN residual is rejected too.
  if (!std::isfinite(b.sigma) || !(std::fabs(logSlope(zeros, poles, s)) <=
                                   kCheckResidual * termsOf(zeros, poles, s, 1)))
    return false;
  if (!sameGain(gainOf(zeros, poles, numLead, denLead, s), b.gain)) return false;
  // F equals K'/K, so where K is positive the sign of F tells whether K rises. For poles 0 and -2,
  // sigma -1 and halfWidth 0.1, F is about 0.2 on the left and -0.2 on the right, a breakaway.
  // halfWidth must be small enough that no other sign change of F falls between the samples.
  const long double left = logSlope(zeros, poles, s - halfWidth);
  const long double right = logSlope(zeros, poles, s + halfWidth);
  switch (b.kind) {
    case BreakKind::Breakaway:
      return left > 0.0L && right < 0.0L;
    case BreakKind::BreakIn:
      return left < 0.0L && right > 0.0L;
    case BreakKind::Inflection:
      return (left > 0.0L) == (right > 0.0L) &&
             std::fabs(logSlopeDerivative(zeros, poles, s)) <=
                 kCheckResidual * termsOf(zeros, poles, s, 2);
  }
  return false;
}

bool isAxisCrossing(const UncertainPoly& num, const UncertainPoly& den, const AxisCrossing& c) {
  if (!(c.omega >= 0.0) || !(c.gain > 0.0) || !std::isfinite(c.omega) || !std::isfinite(c.gain))
    return false;
  const long double w = c.omega;
  const long double k = c.gain;
  const LongComplex s(0.0L, w);
  const LongComplex sum = evaluate(den.value, s) + k * evaluate(num.value, s);
  const long double size = termSize(den.magnitude, w) + k * termSize(num.magnitude, w);
  // For D = s^3 + 3s^2 + 2s, N = 1, K = 6 and w = sqrt(2), the real part is -6 + 6 and the
  // imaginary part -2.83 + 2.83, so both vanish.
  return std::fabs(sum.real()) <= kCheckResidual * size &&
         std::fabs(sum.imag()) <= kCheckResidual * size;
}

bool isSegmentBoundary(double x, const DistinctRoots& zeros, const DistinctRoots& poles) {
  if (std::isinf(x)) return true;
  // The comparison is exact, so an end passes only if it carries the root's double unchanged.
  for (const DistinctRoots* list : {&zeros, &poles})
    for (const DistinctRoot& r : *list)
      if (r.value.imag() == 0.0 && r.value.real() == x) return true;
  return false;
}

}  // namespace rl::sketch
