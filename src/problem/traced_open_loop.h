// What the tracer is given for a problem: GH in double, each of
// G(s) and H(s) multiplied out from the roots typed for it when it was
// entered in factored form, otherwise its coefficients as stored, and the
// factors the sketching rules take, whose key events become the trace's key
// vertices. So the listed break points and crossings are the traced ones.
#pragma once

#include <array>
#include <vector>

#include "problem/problem.h"
#include "sketch/sketch_rules.h"
#include "trace/locus_trace.h"

namespace rl::problem {

struct TraceInput {
  bool usable = false;  // every order within the coefficient slots
  std::vector<double> num;  // highest power first
  std::vector<double> den;
  // The relative error already in the coefficients: a single-precision
  // rounding when some factor came as coefficients, a double one otherwise.
  double coefficientError = 0.0;
  std::array<sketch::OpenLoopFactor, 2> numFactors;  // G, H
  std::array<sketch::OpenLoopFactor, 2> denFactors;
};

// ghNum and ghDen are G x H as the listing's root finder takes them.
TraceInput traceInputOf(const Problem& p, const Polynomial& ghNum, const Polynomial& ghDen);
// The same from the factors of N (G's and H's numerators) and D.
TraceInput traceInputOf(const std::array<sketch::OpenLoopFactor, 2>& num,
                        const std::array<sketch::OpenLoopFactor, 2>& den);

// The traced locus with the key events of `rules`, the rules of the same
// factors (computed here when none are given).
trace::Trace traceOf(const TraceInput& in, const sketch::SketchRules* rules = nullptr);

}  // namespace rl::problem
