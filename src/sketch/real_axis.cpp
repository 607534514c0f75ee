// Real-axis segments and the breakaway and break-in points on them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "sketch/polynomial_roots.h"
#include "sketch/sketch_parts.h"

namespace rl::sketch {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Half the distance from sigma to the nearest other root of any of the lists,
// so that sigma +- h brackets sigma and no other root of them.
double bracketHalfWidth(double sigma, const std::vector<const RootList*>& lists) {
  double nearest = kInf;
  for (const RootList* list : lists) {
    for (std::complex<double> r : *list) {
      const double d = std::abs(r - std::complex<double>(sigma, 0.0));
      if (d > 1e-9 * std::max(1.0, std::fabs(sigma))) {
        nearest = std::min(nearest, d);
      }
    }
  }
  return std::isfinite(nearest) ? 0.5 * nearest : 0.5 * std::max(1.0, std::fabs(sigma));
}

// dK/dsigma = -P/N^2 with P = N D' - N' D, so K rises where P < 0.
BreakKind classify(const LongPoly& p, double sigma, double h) {
  const long double left = evaluate(p, static_cast<long double>(sigma - h));
  const long double right = evaluate(p, static_cast<long double>(sigma + h));
  if (left < 0.0L && right > 0.0L) {
    return BreakKind::Breakaway;
  }
  if (left > 0.0L && right < 0.0L) {
    return BreakKind::BreakIn;
  }
  return BreakKind::Inflection;
}

}  // namespace

std::vector<RealSegment> realAxisSegments(const RootList& zeros, const RootList& poles,
                                          bool negativeRatio) {
  RootList real;
  for (const RootList* list : {&zeros, &poles}) {
    std::copy_if(list->begin(), list->end(), std::back_inserter(real), isRealRoot);
  }
  std::vector<DistinctRoot> marks = distinctRoots(real);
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
  if (on) {
    out.push_back({-kInf, top});
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<BreakPoint> breakPointsOf(const LongPoly& num, const LongPoly& den,
                                      const RootList& zeros, const RootList& poles,
                                      double coefficientError) {
  const LongPoly p = subtract(multiply(num, derivative(den)), multiply(derivative(num), den));
  const RootList candidates = solveLongPoly(p, coefficientError);
  std::vector<BreakPoint> out;
  for (const DistinctRoot& c : distinctRoots(candidates)) {
    if (!isRealRoot(c.value)) {
      continue;
    }
    const long double sigma = c.value.real();
    const long double n = evaluate(num, sigma);
    const long double d = evaluate(den, sigma);
    if (std::fabs(n) <= kNegligible * termSize(num, std::fabs(sigma)) ||
        std::fabs(d) <= kNegligible * termSize(den, std::fabs(sigma))) {
      continue;
    }
    const double gain = static_cast<double>(-d / n);
    if (!(gain > 0.0) || !std::isfinite(gain)) {
      continue;
    }
    const double h = bracketHalfWidth(c.value.real(), {&candidates, &zeros, &poles});
    out.push_back({c.value.real(), gain, classify(p, c.value.real(), h)});
  }
  std::sort(out.begin(), out.end(),
            [](const BreakPoint& a, const BreakPoint& b) { return a.sigma < b.sigma; });
  return out;
}

}  // namespace rl::sketch
