// Real-axis segments and the breakaway and break-in points on them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "sketch/root_multiplicity.h"
#include "sketch/rule_checks.h"
#include "sketch/sketch_parts.h"
#include "sketch/uncertain_poly.h"

namespace rl::sketch {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Half the distance from sigma to the nearest other root of any of the lists,
// so that sigma +- h brackets sigma and no other root of them.
double bracketHalfWidth(double sigma, const std::vector<const DistinctRoots*>& lists) {
  double nearest = kInf;
  for (const DistinctRoots* list : lists) {
    for (const DistinctRoot& r : *list) {
      const double d = std::abs(r.value - std::complex<double>(sigma, 0.0));
      if (d > 1e-9 * std::max(1.0, std::fabs(sigma))) nearest = std::min(nearest, d);
    }
  }
  return std::isfinite(nearest) ? 0.5 * nearest : 0.5 * std::max(1.0, std::fabs(sigma));
}

// dK/dsigma = -P/N^2 with P = N D' - N' D, so K rises where P < 0.
BreakKind classify(const LongPoly& p, double sigma, double h) {
  const long double left = evaluate(p, static_cast<long double>(sigma - h));
  const long double right = evaluate(p, static_cast<long double>(sigma + h));
  if (left < 0.0L && right > 0.0L) return BreakKind::Breakaway;
  if (left > 0.0L && right < 0.0L) return BreakKind::BreakIn;
  return BreakKind::Inflection;
}

bool onRoot(long double sigma, const UncertainPoly& p) {
  return std::fabs(evaluate(p.value, sigma)) <= kNegligible * termSize(p.magnitude, std::fabs(sigma));
}

}  // namespace

std::vector<RealSegment> realAxisSegments(const DistinctRoots& zeros, const DistinctRoots& poles,
                                          bool negativeRatio) {
  DistinctRoots marks;
  for (const DistinctRoots* list : {&zeros, &poles})
    std::copy_if(list->begin(), list->end(), std::back_inserter(marks),
                 [](const DistinctRoot& r) { return r.value.imag() == 0.0; });
  std::sort(marks.begin(), marks.end(), [](const DistinctRoot& a, const DistinctRoot& b) {
    return a.value.real() > b.value.real();
  });
  // A real point is on the locus when the count of real poles and zeros to
  // its right is odd (even when the leading ratio is negative).
  const int wanted = negativeRatio ? 0 : 1;
  std::vector<RealSegment> out;
  int count = 0;
  bool on = wanted == 0;
  double top = kInf;
  for (const DistinctRoot& mark : marks) {
    count += mark.multiplicity;
    const bool nowOn = count % 2 == wanted;
    if (on && !nowOn) {
      out.push_back({mark.value.real(), top});
    } else if (!on && nowOn) {
      top = mark.value.real();
    }
    on = nowOn;
  }
  if (on) out.push_back({-kInf, top});
  std::reverse(out.begin(), out.end());
  std::erase_if(out, [&](const RealSegment& s) {
    return !isSegmentBoundary(s.from, zeros, poles) || !isSegmentBoundary(s.to, zeros, poles);
  });
  return out;
}

std::vector<BreakPoint> breakPointsOf(const UncertainPoly& num, const UncertainPoly& den,
                                      const DistinctRoots& zeros, const DistinctRoots& poles) {
  const UncertainPoly p = uncertainDifference(uncertainProduct(num, uncertainDerivative(den)),
                                              uncertainProduct(uncertainDerivative(num), den));
  const DistinctRoots candidates = distinctRootsWithin(p.value, p.errorBound());
  std::vector<BreakPoint> out;
  for (const DistinctRoot& c : candidates) {
    if (c.value.imag() != 0.0) continue;
    const long double sigma = c.value.real();
    if (onRoot(sigma, num) || onRoot(sigma, den)) continue;
    const double gain = static_cast<double>(-evaluate(den.value, sigma) / evaluate(num.value, sigma));
    if (!(gain > 0.0) || !std::isfinite(gain)) continue;
    const double h = bracketHalfWidth(c.value.real(), {&candidates, &zeros, &poles});
    const BreakPoint b{c.value.real(), gain, classify(p.value, c.value.real(), h)};
    if (isBreakPoint(p, num, den, b, h)) out.push_back(b);
  }
  std::sort(out.begin(), out.end(),
            [](const BreakPoint& a, const BreakPoint& b) { return a.sigma < b.sigma; });
  return out;
}

}  // namespace rl::sketch
