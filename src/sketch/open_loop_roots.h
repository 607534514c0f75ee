#pragma once

// The zeros and poles of the open loop, gathered from its factors: roots
// given as roots are exact, and equal ones are one multiple root; the
// factors given by coefficients are multiplied together and solved once, and
// each of their roots joins a given root when the coefficients cannot tell
// the two apart. Roots of N and D that coincide in the same sense cancel.

#include <span>
#include <vector>

#include "sketch/sketch_parts.h"
#include "sketch/uncertain_poly.h"

namespace rl::sketch {

// A distinct root and how much of its multiplicity comes from given roots
// and how much from the solved coefficients.
struct RootRecord {
  std::complex<double> value;
  int given = 0;
  int solved = 0;
  int multiplicity() const { return given + solved; }
};

struct SideRoots {
  bool zero = false;             // some factor is the zero polynomial
  int order = 0;
  long double lead = 1.0L;
  long double rootSum = 0.0L;    // taken from coefficients where there are some
  std::vector<RootRecord> roots;  // sorted by real, then imaginary part
  UncertainPoly solvedPart;       // product of the factors given by coefficients
  // The product of every factor as the data give it: the coefficients as
  // they are and the given roots multiplied out, before any root is merged
  // into a multiple one or cancelled. Values that are not a property of the
  // root structure (the crossings of a line by the locus and their gains)
  // are taken from it, since merging close solved roots moves them.
  UncertainPoly asGiven;
};

SideRoots sideRootsOf(std::span<const OpenLoopFactor> factors);

// Removes from both sides what they share and returns it.
std::vector<CancelledRoot> cancelCommonRoots(SideRoots& zeros, SideRoots& poles);

// Each root once with its multiplicity; records whose multiplicity is 0 are
// left out.
std::vector<DistinctRoot> distinctOf(const SideRoots& side);

// Each root as many times as its multiplicity.
RootList flattened(const SideRoots& side);

}  // namespace rl::sketch
