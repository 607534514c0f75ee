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

// dK/dsigma = K F with F = D'/D - N'/N, so where K > 0 it rises where F > 0.
BreakKind classify(const DistinctRoots& zeros, const DistinctRoots& poles, double sigma, double h) {
  const long double left = logSlope(zeros, poles, sigma - h);
  const long double right = logSlope(zeros, poles, sigma + h);
  if (left > 0.0L && right < 0.0L) return BreakKind::Breakaway;
  if (left < 0.0L && right > 0.0L) return BreakKind::BreakIn;
  return BreakKind::Inflection;
}

// Newton steps on F from a root of N D' - N' D, which the product form gives
// to full precision even where the coefficients of N D' - N' D have lost it.
long double polished(const DistinctRoots& zeros, const DistinctRoots& poles, long double sigma) {
  long double f = logSlope(zeros, poles, sigma);
  for (int step = 0; step < 30 && f != 0.0L; ++step) {
    const long double slope = logSlopeDerivative(zeros, poles, sigma);
    if (slope == 0.0L) break;
    const long double next = sigma - f / slope;
    const long double nextF = logSlope(zeros, poles, next);
    if (!(std::fabs(nextF) < std::fabs(f))) break;
    sigma = next;
    f = nextF;
  }
  return sigma;
}

// The real values among the zeros and poles, ascending: between two of
// them F = D'/D - N'/N is continuous.
std::vector<long double> realRootsOf(const DistinctRoots& zeros, const DistinctRoots& poles) {
  std::vector<long double> out;
  for (const DistinctRoots* list : {&zeros, &poles})
    for (const DistinctRoot& r : *list)
      if (r.value.imag() == 0.0) out.push_back(r.value.real());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Samples of F across an interval between two roots, each sign change
// bisected to the point.
constexpr int kIntervalSamples = 64;
constexpr int kBisections = 80;

void signChangesIn(const DistinctRoots& zeros, const DistinctRoots& poles, long double a,
                   long double b, std::vector<long double>& out) {
  const long double width = (b - a) / kIntervalSamples;
  long double x0 = a + width;
  long double f0 = logSlope(zeros, poles, x0);
  for (int k = 2; k < kIntervalSamples; ++k) {
    const long double x1 = a + width * k;
    const long double f1 = logSlope(zeros, poles, x1);
    if ((f0 < 0.0L) != (f1 < 0.0L)) {
      long double lo = x0, hi = x1;
      for (int i = 0; i < kBisections; ++i) {
        const long double mid = lo + (hi - lo) / 2.0L;
        if ((logSlope(zeros, poles, mid) < 0.0L) == (f0 < 0.0L)) lo = mid;
        else hi = mid;
      }
      out.push_back(lo + (hi - lo) / 2.0L);
    }
    x0 = x1;
    f0 = f1;
  }
}

// The simple roots of F in the interval between real roots that holds x and
// in the one on either side: where the solver of N D' - N' D merged two roots
// of it across a pole or zero into one double root that is no break point.
std::vector<long double> rootsOfSlopeAround(const DistinctRoots& zeros, const DistinctRoots& poles,
                                            long double x) {
  const std::vector<long double> ends = realRootsOf(zeros, poles);
  std::vector<long double> out;
  const auto above = std::upper_bound(ends.begin(), ends.end(), x);
  const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, above - ends.begin() - 2);
  const std::ptrdiff_t last =
      std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(ends.size()) - 1, above - ends.begin() + 1);
  for (std::ptrdiff_t i = first; i < last; ++i)
    signChangesIn(zeros, poles, ends[static_cast<std::size_t>(i)],
                  ends[static_cast<std::size_t>(i + 1)], out);
  return out;
}

// The rules' polynomials with the origin moved to c: s = c + t.
DistinctRoots shifted(const DistinctRoots& roots, double c) {
  DistinctRoots out = roots;
  for (DistinctRoot& r : out) r.value -= c;
  return out;
}

// A point amid the real parts of the roots, rounded to float so that taking
// it from a float root is exact.
double centreOf(const DistinctRoots& zeros, const DistinctRoots& poles) {
  double sum = 0.0;
  int count = 0;
  for (const DistinctRoots* list : {&zeros, &poles})
    for (const DistinctRoot& r : *list) {
      sum += r.multiplicity * r.value.real();
      count += r.multiplicity;
    }
  return count == 0 ? 0.0 : static_cast<float>(sum / count);
}

// True when sigma cannot be told apart from a root of p: N D' - N' D vanishes
// at every multiple pole or zero, and those are not break points.
bool onRoot(long double sigma, const UncertainPoly& p) {
  return couldBeMultipleRoot(p.value, p.errorBound(), LongComplex(sigma, 0.0L), 1);
}

// Newton steps on p from x while they bring |p| down.
long double polishedOn(const LongPoly& p, long double x) {
  const LongPoly slope = derivative(p);
  long double f = evaluate(p, x);
  for (int step = 0; step < 30 && f != 0.0L; ++step) {
    const long double d = evaluate(slope, x);
    if (d == 0.0L) break;
    const long double next = x - f / d;
    const long double nextF = evaluate(p, next);
    if (!(std::fabs(nextF) < std::fabs(f))) break;
    x = next;
    f = nextF;
  }
  return x;
}

// Roots closer together than this, relative to their size, are a cluster
// that the rounding of the data split from one multiple root.
constexpr long double kClusterSpread = 1e-4L;

// The multiplicity of the root nearest x, and how many roots (with their
// multiplicities) lie within a cluster's spread of x.
struct Neighbourhood {
  int nearestMultiplicity = 0;
  int clustered = 0;
};

Neighbourhood neighbourhoodOf(long double x, const DistinctRoots& zeros, const DistinctRoots& poles) {
  Neighbourhood h;
  long double best = 0.0L;
  const long double spread = kClusterSpread * std::max(1.0L, std::fabs(x));
  for (const DistinctRoots* list : {&zeros, &poles})
    for (const DistinctRoot& r : *list) {
      const long double d = std::abs(LongComplex(r.value.real(), r.value.imag()) - x);
      if (h.nearestMultiplicity == 0 || d < best) h.nearestMultiplicity = r.multiplicity, best = d;
      if (d <= spread) h.clustered += r.multiplicity;
    }
  return h;
}

// The sign of F = (N D' - N' D)/(N D), which K rises with, at t.
long double slopeSign(const LongPoly& p, const LongPoly& n, const LongPoly& d, long double t) {
  return evaluate(p, t) / (evaluate(n, t) * evaluate(d, t));
}

}  // namespace

std::vector<BreakPoint> breakPointsOfGiven(const UncertainPoly& num, const UncertainPoly& den,
                                           const DistinctRoots& zeros, const DistinctRoots& poles) {
  // N D' - N' D is worked out in the basis the data are given in. Moving the
  // origin (as the product form does) only adds roundings: p(t + c) is
  // rounded at the size of |p|(|t| + |c|), which beside the origin is far
  // above |p|(|s|), and small break points beside clustered small roots are
  // lost in it.
  // The break points are those of the data taken as exact: within the data's
  // error two close roots of N D' - N' D could merge, though each is a break
  // point the data determine. A point the data cannot tell from a pole or a
  // zero is none.
  const UncertainPoly nExact{num.value, num.magnitude, 0.0L};
  const UncertainPoly dExact{den.value, den.magnitude, 0.0L};
  const UncertainPoly p =
      uncertainDifference(uncertainProduct(nExact, uncertainDerivative(dExact)),
                          uncertainProduct(uncertainDerivative(nExact), dExact));
  const DistinctRoots candidates = distinctRootsWithin(p.value, p.errorBound());
  std::vector<BreakPoint> out;
  for (const DistinctRoot& candidate : candidates) {
    if (candidate.value.imag() != 0.0) continue;
    long double sigma = candidate.value.real();
    // N D' - N' D has roots among the members of a cluster that rounding
    // split from one multiple root, which are no break points of what was
    // meant: points within the cluster, or ones the data cannot tell from a
    // root merged into a multiple one. Beside a simple root such a point is
    // a break point at a very small or very large gain, which the data do
    // determine.
    const Neighbourhood around = neighbourhoodOf(sigma, zeros, poles);
    if (around.clustered > 1 ||
        (around.nearestMultiplicity > 1 && (onRoot(sigma, num) || onRoot(sigma, den))))
      continue;
    if (candidate.multiplicity % 2 == 1) sigma = polishedOn(p.value, sigma);
    const long double gain = -evaluate(den.value, sigma) / evaluate(num.value, sigma);
    if (!(gain > 0.0L) || !std::isfinite(static_cast<double>(gain))) continue;
    if (!(std::fabs(evaluate(p.value, sigma)) <=
          kCheckResidual * termSize(p.magnitude, std::fabs(sigma))))
      continue;
    const double h = std::min(bracketHalfWidth(static_cast<double>(sigma), {&zeros, &poles}),
                              bracketHalfWidth(static_cast<double>(sigma), {&candidates}));
    const long double left = slopeSign(p.value, num.value, den.value, sigma - h);
    const long double right = slopeSign(p.value, num.value, den.value, sigma + h);
    const BreakKind kind = left > 0.0L && right < 0.0L   ? BreakKind::Breakaway
                           : left < 0.0L && right > 0.0L ? BreakKind::BreakIn
                                                         : BreakKind::Inflection;
    out.push_back({static_cast<double>(sigma), static_cast<double>(gain), kind});
  }
  std::sort(out.begin(), out.end(),
            [](const BreakPoint& a, const BreakPoint& b) { return a.sigma < b.sigma; });
  return out;
}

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

namespace {

// A simple root x of F, polished, as a break point unless one is listed
// there already or it fails the checks.
void addSimpleBreakPoint(const DistinctRoots& zeros, const DistinctRoots& poles,
                         long double numLead, long double denLead, long double x,
                         std::vector<BreakPoint>& out) {
  const long double sigma = polished(zeros, poles, x);
  const double gain = static_cast<double>(gainOf(zeros, poles, numLead, denLead, sigma));
  if (!(gain > 0.0) || !std::isfinite(gain)) return;
  const double at = static_cast<double>(sigma);
  for (const BreakPoint& b : out)
    if (std::fabs(b.sigma - at) <= 1e-9 * std::max(1.0, std::fabs(at))) return;
  const double h = bracketHalfWidth(at, {&zeros, &poles});
  const BreakPoint b{at, gain, classify(zeros, poles, at, h)};
  if (isBreakPoint(zeros, poles, numLead, denLead, b, h)) out.push_back(b);
}

}  // namespace

std::vector<BreakPoint> breakPointsOf(const UncertainPoly& num, const UncertainPoly& den,
                                      const DistinctRoots& zeros, const DistinctRoots& poles) {
  // Clustered roots far from the origin make the coefficients of N D' - N' D
  // cancel heavily; about a centre amid the roots they cancel far less.
  const double c = centreOf(zeros, poles);
  const long double numLead = num.value.empty() ? 1.0L : num.value.front();
  const long double denLead = den.value.empty() ? 1.0L : den.value.front();
  const UncertainPoly n = uncertainFromRoots(numLead, shifted(zeros, c));
  const UncertainPoly d = uncertainFromRoots(denLead, shifted(poles, c));
  const UncertainPoly p = uncertainDifference(uncertainProduct(n, uncertainDerivative(d)),
                                              uncertainProduct(uncertainDerivative(n), d));
  const DistinctRoots candidates = distinctRootsWithin(p.value, p.errorBound());
  std::vector<BreakPoint> out;
  std::vector<long double> split;
  for (const DistinctRoot& candidate : candidates) {
    if (candidate.value.imag() != 0.0) continue;
    const long double t = candidate.value.real();
    if (onRoot(t, n) || onRoot(t, d)) continue;
    const long double sigma =
        candidate.multiplicity % 2 == 1 ? polished(zeros, poles, c + t) : c + t;
    const double gain = static_cast<double>(gainOf(zeros, poles, numLead, denLead, sigma));
    if (!(gain > 0.0) || !std::isfinite(gain)) continue;
    const double hc = std::min(bracketHalfWidth(static_cast<double>(sigma), {&zeros, &poles}),
                               bracketHalfWidth(static_cast<double>(t), {&candidates}));
    const BreakPoint b{static_cast<double>(sigma), gain,
                       classify(zeros, poles, static_cast<double>(sigma), hc)};
    if (isBreakPoint(zeros, poles, numLead, denLead, b, hc))
      out.push_back(b);
    else if (candidate.multiplicity % 2 == 0)
      for (long double x : rootsOfSlopeAround(zeros, poles, sigma)) split.push_back(x);
  }
  for (long double x : split) addSimpleBreakPoint(zeros, poles, numLead, denLead, x, out);
  std::sort(out.begin(), out.end(),
            [](const BreakPoint& a, const BreakPoint& b) { return a.sigma < b.sigma; });
  return out;
}

}  // namespace rl::sketch
