#pragma once

// The individual sketching rules that computeSketch puts together.

#include <complex>
#include <vector>

#include "sketch/long_double_polynomials.h"
#include "sketch/sketch_rules.h"

namespace rl::sketch {

using RootList = std::vector<std::complex<double>>;

// A computed value of p at a point of modulus r is taken as zero when it is
// at most this fraction of termSize(p, r).
inline constexpr long double kNegligible = 1e-9L;

// Distinct roots with their multiplicities; equal solver values are one root.
struct DistinctRoot {
  std::complex<double> value;
  int multiplicity = 1;
};
std::vector<DistinctRoot> distinctRoots(const RootList& roots);
using DistinctRoots = std::vector<DistinctRoot>;

struct UncertainPoly;

// The rules below take the open loop after cancellation: its distinct zeros
// and poles (real ones with an imaginary part of exactly 0, complex ones in
// exact conjugate pairs) and N and D built from them.

// m zeros summing to zeroSum and n poles summing to poleSum.
Asymptotes asymptotesOf(int m, int n, long double zeroSum, long double poleSum, bool negativeRatio);

std::vector<RealSegment> realAxisSegments(const DistinctRoots& zeros, const DistinctRoots& poles,
                                          bool negativeRatio);

std::vector<BreakPoint> breakPointsOf(const UncertainPoly& num, const UncertainPoly& den,
                                      const DistinctRoots& zeros, const DistinctRoots& poles);

// The same from N and D as the data give them (coefficients, where the
// roots were solved), for an open loop that cancels nothing: a multiple root
// merged from close solved roots would move the break points. The distinct
// roots only place the points at which K's trend is sampled.
std::vector<BreakPoint> breakPointsOfGiven(const UncertainPoly& num, const UncertainPoly& den,
                                           const DistinctRoots& zeros, const DistinctRoots& poles);

struct CrossingResult {
  std::vector<AxisCrossing> crossings;
  bool alongAxis = false;
};
CrossingResult imaginaryAxisCrossings(const UncertainPoly& num, const UncertainPoly& den);

// The points with wn > 0 where the locus meets the line of damping ratio
// zeta (0 < zeta < 1) in the upper half plane, ascending gain.
std::vector<DampingCrossing> dampingLineCrossings(const UncertainPoly& num, const UncertainPoly& den,
                                                  double zeta);

// Departure angles when own are the poles and other the zeros; arrival angles
// when own are the zeros and other the poles (the two rules are the same
// formula: base - sum of angles from the other own roots + sum from other).
std::vector<RootAngle> anglesAtComplexRoots(const DistinctRoots& own, const DistinctRoots& other,
                                            bool negativeRatio);

// x reduced into (-180, 180].
double normalisedDegrees(double x);

}  // namespace rl::sketch
