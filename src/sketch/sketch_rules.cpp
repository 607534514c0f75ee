#include "sketch/sketch_rules.h"

#include <algorithm>
#include <cmath>

#include "sketch/polynomial_roots.h"
#include "sketch/sketch_parts.h"

namespace rl::sketch {

namespace {

bool allFinite(std::span<const double> c) {
  return std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); });
}

SketchStatus checkInput(std::span<const double> num, std::span<const double> den, const LongPoly& n,
                        const LongPoly& d) {
  if (!allFinite(num) || !allFinite(den)) {
    return SketchStatus::NonFiniteCoefficient;
  }
  if (n.empty()) {
    return SketchStatus::ZeroNumerator;
  }
  if (d.empty()) {
    return SketchStatus::ZeroDenominator;
  }
  if (orderOf(n) > kMaxSketchOrder || orderOf(d) > kMaxSketchOrder) {
    return SketchStatus::OrderTooHigh;
  }
  return SketchStatus::Ok;
}

void countBranches(SketchRules& r) {
  const int m = r.numeratorOrder;
  const int n = r.denominatorOrder;
  r.branches = std::max(n, m);
  r.infinityCount = std::abs(n - m);
  r.infinity = n > m ? InfinityKind::ZerosAtInfinity
                     : (m > n ? InfinityKind::PolesAtInfinity : InfinityKind::None);
}

}  // namespace

SketchRules computeSketch(std::span<const double> num, std::span<const double> den,
                          double coefficientError) {
  SketchRules r;
  const LongPoly n = allFinite(num) ? toLongPoly(num) : LongPoly{};
  const LongPoly d = allFinite(den) ? toLongPoly(den) : LongPoly{};
  r.status = std::isfinite(coefficientError) ? checkInput(num, den, n, d)
                                             : SketchStatus::NonFiniteCoefficient;
  if (r.status != SketchStatus::Ok) {
    return r;
  }
  r.numeratorOrder = orderOf(n);
  r.denominatorOrder = orderOf(d);
  countBranches(r);
  if (r.branches == 0) {
    return r;  // a constant over a constant: no closed-loop poles at all
  }
  r.negativeLeadingRatio = (n.front() > 0.0L) != (d.front() > 0.0L);
  r.zeros = solveLongPoly(n, coefficientError);
  r.poles = solveLongPoly(d, coefficientError);
  r.asymptotes = asymptotesOf(n, d);
  r.segments = realAxisSegments(r.zeros, r.poles, r.negativeLeadingRatio);
  r.breakPoints = breakPointsOf(n, d, r.zeros, r.poles, coefficientError);
  CrossingResult crossings = imaginaryAxisCrossings(n, d, coefficientError);
  r.crossings = std::move(crossings.crossings);
  r.locusAlongImaginaryAxis = crossings.alongAxis;
  r.departures = anglesAtComplexRoots(r.poles, r.zeros, r.negativeLeadingRatio);
  r.arrivals = anglesAtComplexRoots(r.zeros, r.poles, r.negativeLeadingRatio);
  return r;
}

}  // namespace rl::sketch
