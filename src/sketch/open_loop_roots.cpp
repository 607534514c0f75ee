#include "sketch/open_loop_roots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "sketch/root_multiplicity.h"

namespace rl::sketch {

namespace {

bool before(std::complex<double> a, std::complex<double> b) {
  return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
}

void addGiven(std::vector<RootRecord>& roots, std::complex<double> value, int count) {
  for (RootRecord& r : roots) {
    if (r.value == value) {
      r.given += count;
      return;
    }
  }
  roots.push_back({value, count, 0});
}

void addFactorRoots(const OpenLoopFactor& f, SideRoots& side) {
  side.lead *= f.lead;
  side.zero = side.zero || f.lead == 0.0;
  for (double r : f.realRoots) {
    addGiven(side.roots, {r, 0.0}, 1);
    side.rootSum += r;
  }
  for (std::complex<double> p : f.pairs) {
    const double im = std::fabs(p.imag());
    if (im == 0.0) {
      addGiven(side.roots, {p.real(), 0.0}, 2);
    } else {
      addGiven(side.roots, {p.real(), im}, 1);
      addGiven(side.roots, {p.real(), -im}, 1);
    }
    side.rootSum += 2.0L * p.real();
  }
  side.order += static_cast<int>(f.realRoots.size() + 2 * f.pairs.size());
}

void addFactorCoefficients(const OpenLoopFactor& f, SideRoots& side) {
  const UncertainPoly p = uncertainFromCoefficients(toLongPoly(f.coefficients), f.coefficientError);
  if (p.value.empty()) {
    side.zero = true;
    return;
  }
  side.lead *= p.value.front();
  side.order += orderOf(p.value);
  if (p.value.size() > 1) side.rootSum += -p.value[1] / p.value.front();
  side.solvedPart = uncertainProduct(side.solvedPart, p);
}

// True when the solved part of record r could sit at x: x is nearer r than
// any other root of its side, and the solved polynomial allows a root of
// that multiplicity there.
bool solvedCouldSit(const SideRoots& side, const RootRecord& r, std::complex<double> x) {
  if (r.solved == 0) return true;
  for (const RootRecord& other : side.roots)
    if (&other != &r && std::abs(other.value - x) < std::abs(r.value - x)) return false;
  return couldBeMultipleRoot(side.solvedPart.value, side.solvedPart.errorBound(),
                             LongComplex(x.real(), x.imag()), r.solved);
}

// Where a root of each side could lie as one point: the given value of
// either, else one of the two solved values or their mean (the better
// determined of two solved roots is nearer the truth); false when there is
// none.
bool commonPoint(const SideRoots& a, const RootRecord& ra, const SideRoots& b, const RootRecord& rb,
                 std::complex<double>& x) {
  if (ra.given > 0 && rb.given > 0 && ra.value != rb.value) return false;
  std::vector<std::complex<double>> tries;
  if (ra.given > 0) {
    tries = {ra.value};
  } else if (rb.given > 0) {
    tries = {rb.value};
  } else {
    tries = {ra.value, rb.value, 0.5 * (ra.value + rb.value)};
  }
  for (std::complex<double> t : tries) {
    if (solvedCouldSit(a, ra, t) && solvedCouldSit(b, rb, t)) {
      x = t;
      return true;
    }
  }
  return false;
}

// The solved root of `solved` nearest to x.
const DistinctRoot* nearestTo(const std::vector<DistinctRoot>& solved, std::complex<double> x) {
  const DistinctRoot* best = nullptr;
  for (const DistinctRoot& d : solved)
    if (best == nullptr || std::abs(d.value - x) < std::abs(best->value - x)) best = &d;
  return best;
}

// Each solved root joins the given root it is the nearest solved root to,
// when the solved polynomial allows it there; the others stand alone.
void joinSolvedRoots(SideRoots& side) {
  const std::vector<DistinctRoot> solved =
      distinctRootsWithin(side.solvedPart.value, side.solvedPart.errorBound());
  const std::size_t given = side.roots.size();
  for (const DistinctRoot& d : solved) {
    std::size_t home = given;
    for (std::size_t i = 0; i < given; ++i) {
      const RootRecord& r = side.roots[i];
      if (r.solved == 0 && nearestTo(solved, r.value) == &d &&
          couldBeMultipleRoot(side.solvedPart.value, side.solvedPart.errorBound(),
                              LongComplex(r.value.real(), r.value.imag()), d.multiplicity) &&
          (home == given || std::abs(r.value - d.value) < std::abs(side.roots[home].value - d.value)))
        home = i;
    }
    if (home < given) {
      side.roots[home].solved = d.multiplicity;
    } else {
      side.roots.push_back({d.value, 0, d.multiplicity});
    }
  }
}

// The factors given by roots multiplied out, with their leading coefficients.
UncertainPoly givenPart(const SideRoots& side, std::span<const OpenLoopFactor> factors) {
  long double lead = 1.0L;
  for (const OpenLoopFactor& f : factors)
    if (f.rootsGiven) lead *= f.lead;
  std::vector<DistinctRoot> given;
  for (const RootRecord& r : side.roots) given.push_back({r.value, r.given});
  return uncertainFromRoots(lead, given);
}

}  // namespace

SideRoots sideRootsOf(std::span<const OpenLoopFactor> factors) {
  SideRoots side;
  side.solvedPart = uncertainFromCoefficients({1.0L}, 0.0L);
  for (const OpenLoopFactor& f : factors) {
    if (f.rootsGiven) {
      addFactorRoots(f, side);
    } else {
      addFactorCoefficients(f, side);
    }
  }
  if (side.zero) return side;
  side.asGiven = uncertainProduct(givenPart(side, factors), side.solvedPart);
  joinSolvedRoots(side);
  std::sort(side.roots.begin(), side.roots.end(),
            [](const RootRecord& a, const RootRecord& b) { return before(a.value, b.value); });
  return side;
}

std::vector<CancelledRoot> cancelCommonRoots(SideRoots& zeros, SideRoots& poles) {
  std::vector<CancelledRoot> out;
  for (RootRecord& p : poles.roots) {
    for (RootRecord& z : zeros.roots) {
      std::complex<double> x;
      if (p.multiplicity() == 0 || z.multiplicity() == 0 || !commonPoint(poles, p, zeros, z, x))
        continue;
      const int count = std::min(p.multiplicity(), z.multiplicity());
      out.push_back({x, count});
      for (RootRecord* r : {&p, &z}) {
        const int fromSolved = std::min(r->solved, count);
        r->solved -= fromSolved;
        r->given -= count - fromSolved;
        r->value = x;
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const CancelledRoot& a, const CancelledRoot& b) { return before(a.root, b.root); });
  return out;
}

std::vector<DistinctRoot> distinctOf(const SideRoots& side) {
  std::vector<DistinctRoot> out;
  for (const RootRecord& r : side.roots)
    if (r.multiplicity() > 0) out.push_back({r.value, r.multiplicity()});
  return out;
}

RootList flattened(const SideRoots& side) {
  RootList out;
  for (const RootRecord& r : side.roots)
    out.insert(out.end(), static_cast<std::size_t>(r.multiplicity()), r.value);
  return out;
}

}  // namespace rl::sketch
