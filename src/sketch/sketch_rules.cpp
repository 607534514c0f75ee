/*
 * Turns the numerator and denominator factors of an open loop into the complete set of sketching
 * results. computeSketch refuses non-finite input, reduces each side to its roots, and checks for
 * zero polynomials and excessive order before any rule runs. Orders, branch counts and the full
 * root lists are recorded before common roots are cancelled; the distinct roots that feed segments
 * and angles are taken afterwards. Break points and line crossings use either the polynomials as
 * given or ones rebuilt from the remaining roots. The coefficient overload wraps each side as a
 * single factor and follows the same path.
 */
#include "sketch/sketch_rules.h"

#include <algorithm>
#include <cmath>

#include "sketch/open_loop_roots.h"
#include "sketch/sketch_parts.h"
#include "sketch/uncertain_poly.h"

namespace rl::sketch {

namespace {

bool allFinite(std::span<const double> c) {
  return std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); });
}

bool finiteFactor(const OpenLoopFactor& f) {
  const bool pairsFinite = std::all_of(f.pairs.begin(), f.pairs.end(), [](std::complex<double> p) {
    return std::isfinite(p.real()) && std::isfinite(p.imag());
  });
  // Every field is tested whichever factory built the factor, so the defaults of the fields a
  // factory leaves alone have to be finite.
  return std::isfinite(f.lead) && std::isfinite(f.coefficientError) && allFinite(f.realRoots) &&
         pairsFinite && allFinite(f.coefficients);
}

bool allFactorsFinite(std::span<const OpenLoopFactor> factors) {
  return std::all_of(factors.begin(), factors.end(), finiteFactor);
}

SketchStatus checkInput(const SideRoots& zeros, const SideRoots& poles) {
  // The first test that applies decides the status: when both sides are zero, the result is
  // ZeroNumerator.
  if (zeros.zero) return SketchStatus::ZeroNumerator;
  if (poles.zero) return SketchStatus::ZeroDenominator;
  if (zeros.order > kMaxSketchOrder || poles.order > kMaxSketchOrder)
    return SketchStatus::OrderTooHigh;
  return SketchStatus::Ok;
}

void countBranches(SketchRules& r) {
  const int m = r.numeratorOrder;
  const int n = r.denominatorOrder;
  // With n = 3 and m = 1 there are 3 branches and 2 zeros at infinity; with n = 1 and m = 2 there
  // are 2 branches and 1 pole at infinity.
  r.branches = std::max(n, m);
  r.infinityCount = std::abs(n - m);
  r.infinity = n > m ? InfinityKind::ZerosAtInfinity
                     : (m > n ? InfinityKind::PolesAtInfinity : InfinityKind::None);
}

// Complex roots of `side` that cancelled altogether: their angle is undefined.
void addCancelledAngles(const std::vector<CancelledRoot>& cancelled, const DistinctRoots& left,
                        std::vector<RootAngle>& angles) {
  for (const CancelledRoot& c : cancelled) {
    // A root cancelled only in part is still in `left` and already has its angle. A double pole
    // cancelled once by a simple zero therefore gets no extra departure entry, but does get an
    // arrival entry. The match is exact, so both lists must hold the same double values for a
    // root.
    const bool remains = std::any_of(left.begin(), left.end(),
                                     [&c](const DistinctRoot& r) { return r.value == c.root; });
    if (c.root.imag() != 0.0 && !remains) angles.push_back({c.root, c.count, false, {}});
  }
  // The added entries go at the end, so the whole list is sorted again by real part, then
  // imaginary part.
  std::sort(angles.begin(), angles.end(), [](const RootAngle& a, const RootAngle& b) {
    return a.root.real() != b.root.real() ? a.root.real() < b.root.real()
                                          : a.root.imag() < b.root.imag();
  });
}

std::vector<DampingCrossing> dampingCrossingsOf(const UncertainPoly& n, const UncertainPoly& d) {
  std::vector<DampingCrossing> all;
  for (double zeta : kDampingRatios) {
    const std::vector<DampingCrossing> one = dampingLineCrossings(n, d, zeta);
    all.insert(all.end(), one.begin(), one.end());
  }
  // A stable sort keeps crossings of equal gain in the order of kDampingRatios.
  std::stable_sort(all.begin(), all.end(), [](const DampingCrossing& a, const DampingCrossing& b) {
    return a.gain < b.gain;
  });
  return all;
}

}  // namespace

OpenLoopFactor OpenLoopFactor::fromRoots(double lead, std::vector<double> realRoots,
                                         std::vector<std::complex<double>> pairs) {
  OpenLoopFactor f;
  f.rootsGiven = true;
  f.lead = lead;
  f.realRoots = std::move(realRoots);
  f.pairs = std::move(pairs);
  return f;
}

OpenLoopFactor OpenLoopFactor::fromCoefficients(std::vector<double> coefficients,
                                                double coefficientError) {
  OpenLoopFactor f;
  f.coefficients = std::move(coefficients);
  f.coefficientError = coefficientError;
  return f;
}

SketchRules computeSketch(std::span<const OpenLoopFactor> num, std::span<const OpenLoopFactor> den) {
  SketchRules r;
  // Tested before any roots are worked out, because comparisons with NaN are false and would
  // mislead the later checks.
  if (!allFactorsFinite(num) || !allFactorsFinite(den)) {
    r.status = SketchStatus::NonFiniteCoefficient;
    return r;
  }
  SideRoots zeros = sideRootsOf(num);
  SideRoots poles = sideRootsOf(den);
  r.status = checkInput(zeros, poles);
  if (r.status != SketchStatus::Ok) return r;
  r.numeratorOrder = zeros.order;
  r.denominatorOrder = poles.order;
  countBranches(r);
  if (r.branches == 0) return r;  // a constant over a constant: no closed-loop poles at all
  // Comparing the signs avoids forming the quotient, which could overflow or underflow; leads of 2
  // and -1 give true.
  r.negativeLeadingRatio = (zeros.lead > 0.0L) != (poles.lead > 0.0L);
  // Listed before cancelCommonRoots runs, so that the reported zeros and poles include those that
  // cancel.
  r.zeros = flattened(zeros);
  r.poles = flattened(poles);
  r.cancellations = cancelCommonRoots(zeros, poles);
  const DistinctRoots z = distinctOf(zeros);
  const DistinctRoots p = distinctOf(poles);
  const UncertainPoly n = uncertainFromRoots(zeros.lead, z);
  const UncertainPoly d = uncertainFromRoots(poles.lead, p);
  r.asymptotes =
      asymptotesOf(zeros.order, poles.order, zeros.rootSum, poles.rootSum, r.negativeLeadingRatio);
  r.segments = realAxisSegments(z, p, r.negativeLeadingRatio);
  // With nothing cancelled the break points and the crossings of lines come
  // from the data as given: N and D rebuilt from merged roots would move
  // them. Roots given as roots are the data themselves.
  const bool reduced = !r.cancellations.empty();
  // More than one coefficient means a polynomial of degree one or higher, so some roots on that
  // side had to be solved for.
  const bool solved = zeros.solvedPart.value.size() > 1 || poles.solvedPart.value.size() > 1;
  r.breakPoints = solved && !reduced ? breakPointsOfGiven(zeros.asGiven, poles.asGiven, z, p)
                                     : breakPointsOf(n, d, z, p);
  // After a cancellation the given polynomials still share a factor and cannot be used: with s^2 +
  // 4 in both, D(2j) + K N(2j) would be 0 for every K and the cancelled root would look like a
  // crossing.
  const UncertainPoly& nGiven = reduced ? n : zeros.asGiven;
  const UncertainPoly& dGiven = reduced ? d : poles.asGiven;
  CrossingResult crossings = imaginaryAxisCrossings(nGiven, dGiven);
  r.crossings = std::move(crossings.crossings);
  r.locusAlongImaginaryAxis = crossings.alongAxis;
  r.dampingCrossings = dampingCrossingsOf(nGiven, dGiven);
  r.departures = anglesAtComplexRoots(p, z, r.negativeLeadingRatio);
  r.arrivals = anglesAtComplexRoots(z, p, r.negativeLeadingRatio);
  // Only now are p and z compared with the cancelled roots: the lists must already hold the angles
  // of the roots that remain, since the sort inside covers both kinds of entry.
  addCancelledAngles(r.cancellations, p, r.departures);
  addCancelledAngles(r.cancellations, z, r.arrivals);
  return r;
}

SketchRules computeSketch(std::span<const double> num, std::span<const double> den,
                          double coefficientError) {
  if (!allFinite(num) || !allFinite(den) || !std::isfinite(coefficientError)) {
    SketchRules r;
    r.status = SketchStatus::NonFiniteCoefficient;
    return r;
  }
  const OpenLoopFactor n = OpenLoopFactor::fromCoefficients({num.begin(), num.end()}, coefficientError);
  const OpenLoopFactor d = OpenLoopFactor::fromCoefficients({den.begin(), den.end()}, coefficientError);
  // Each span views a single local factor, so the spans must not be kept beyond this call.
  return computeSketch(std::span(&n, 1), std::span(&d, 1));
}

}  // namespace rl::sketch
