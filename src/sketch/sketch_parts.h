#pragma once

// The individual sketching rules that computeSketch puts together.

#include <complex>
#include <vector>

#include "sketch/poly_kit.h"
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

Asymptotes asymptotesOf(const LongPoly& num, const LongPoly& den);

std::vector<RealSegment> realAxisSegments(const RootList& zeros, const RootList& poles,
                                          bool negativeRatio);

std::vector<BreakPoint> breakPointsOf(const LongPoly& num, const LongPoly& den,
                                      const RootList& zeros, const RootList& poles,
                                      double coefficientError);

struct CrossingResult {
  std::vector<AxisCrossing> crossings;
  bool alongAxis = false;
};
CrossingResult imaginaryAxisCrossings(const LongPoly& num, const LongPoly& den,
                                      double coefficientError);

// Departure angles when own are the poles and other the zeros; arrival angles
// when own are the zeros and other the poles (the two rules are the same
// formula: base - sum of angles from the other own roots + sum from other).
std::vector<RootAngle> anglesAtComplexRoots(const RootList& own, const RootList& other,
                                            bool negativeRatio);

// x reduced into (-180, 180].
double normalisedDegrees(double x);

}  // namespace rl::sketch
