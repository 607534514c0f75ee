// The open loop G(s)H(s) of a problem, made once per problem and handed to
// every plot pass of it: GH's coefficients, its zeros and poles, their
// extent, and the sketching rules when they are asked for.
#pragma once

#include <vector>

#include "problem/problem.h"
#include "problem/roots.h"
#include "sketch/sketch_rules.h"
#include "trace/locus_trace.h"

namespace rl::problem {

// GH's zeros and poles as the root finder gives them, untidied: the plot
// marks them so.
struct OpenLoopRoots {
  Roots zeros, poles;
};
OpenLoopRoots rootsOfOpenLoop(const Polynomial& ghNum, const Polynomial& ghDen,
                              RootCompletion completion = RootCompletion::Off);

// The extent of the zeros and poles that the plot scales come from.
struct PlotExtent {
  float lowestReal = 0, highestReal = 0, highestImag = 0;
};

struct OpenLoop {
  Polynomial num, den;  // GH
  OpenLoopRoots roots;
  PlotExtent extent;
  sketch::SketchRules rules;  // computed only with --sketch
  // How the roots were found; the closed-loop poles of every gain are found
  // the same way.
  RootCompletion completion = RootCompletion::Off;
};

// GH = G x H and its roots; the extent and the rules are left to the caller.
OpenLoop openLoopOf(const Problem& p, RootCompletion completion = RootCompletion::Off);

// The extent of the roots, from the roots as the listing shows them when
// `asListed` (tidied), else as found, with start values that a problem
// without zeros and poles keeps; then widened so that the y axis reaches at
// least half the lowest real part, and the x axis into the right half plane.
PlotExtent extentOf(const OpenLoopRoots& roots, bool asListed);

// Relative error of a single-precision coefficient: rounding to the nearest
// float is off by at most half a unit in the last place, 2^-24 of the value.
// Told of it, the rules take a repeated root typed as coefficients as one
// multiple root.
inline constexpr double kFloatCoefficientError = 0x1p-24;

// The rules of 1 + K N/D = 0 for K > 0, in double, from the GH numerator N and
// denominator D (highest power first). An order that the coefficient slots
// cannot hold gives the status OrderTooHigh.
sketch::SketchRules sketchOf(const Polynomial& num, const Polynomial& den);

// The rules of a problem: G(s) and H(s) each from the roots typed for it when
// it was entered in factored form, otherwise from its coefficients.
sketch::SketchRules sketchOf(const Problem& p);

// One of the problem's polynomials as the rules take it: from the roots
// typed for it, or from its coefficients.
sketch::OpenLoopFactor factorOf(const Polynomial& p, const TypedRoots& t);

// The coefficients of p in double, highest power first.
std::vector<double> inDouble(const Polynomial& p);

// The traced locus of 1 + K N/D = 0, from GH's coefficients.
trace::Trace traceOf(const Polynomial& num, const Polynomial& den);

}  // namespace rl::problem
