#include "sketch/rule_checks.h"

#include <cmath>

namespace rl::sketch {

namespace {

bool negligible(long double value, const UncertainPoly& p, long double r) {
  return std::fabs(value) <= kCheckResidual * termSize(p.magnitude, r);
}

bool sameGain(long double k, double gain) {
  return k > 0.0L && std::isfinite(static_cast<double>(k)) &&
         std::fabs(k - gain) <= kCheckResidual * k;
}

}  // namespace

bool isBreakPoint(const UncertainPoly& p, const UncertainPoly& num, const UncertainPoly& den,
                  const BreakPoint& b, double halfWidth) {
  const long double s = b.sigma;
  const long double r = std::fabs(s);
  if (!std::isfinite(b.sigma) || !negligible(evaluate(p.value, s), p, r)) return false;
  const long double n = evaluate(num.value, s);
  if (n == 0.0L || !sameGain(-evaluate(den.value, s) / n, b.gain)) return false;
  const long double left = evaluate(p.value, s - halfWidth);
  const long double right = evaluate(p.value, s + halfWidth);
  switch (b.kind) {
    case BreakKind::Breakaway:
      return left < 0.0L && right > 0.0L;
    case BreakKind::BreakIn:
      return left > 0.0L && right < 0.0L;
    case BreakKind::Inflection: {
      const UncertainPoly slope = uncertainDerivative(p);
      return (left > 0.0L) == (right > 0.0L) && negligible(evaluate(slope.value, s), slope, r);
    }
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
  return std::fabs(sum.real()) <= kCheckResidual * size &&
         std::fabs(sum.imag()) <= kCheckResidual * size;
}

bool isSegmentBoundary(double x, const DistinctRoots& zeros, const DistinctRoots& poles) {
  if (std::isinf(x)) return true;
  for (const DistinctRoots* list : {&zeros, &poles})
    for (const DistinctRoot& r : *list)
      if (r.value.imag() == 0.0 && r.value.real() == x) return true;
  return false;
}

}  // namespace rl::sketch
