/*
 * Builds the tracer's input from a problem and runs the tracer on it. Without typed roots the
 * combined GH coefficients go in directly; with some, the separate factors of G and H are
 * multiplied out. Either way the coefficient lists and the factors describe the same loop, so key
 * events computed from the factors belong to the curve traced from the coefficients. An input left
 * unusable gives an empty trace.
 */
#include "problem/traced_open_loop.h"

#include <algorithm>
#include <span>

#include "problem/open_loop.h"

namespace rl::problem {
namespace {

using LongPoly = std::vector<long double>;

LongPoly times(const LongPoly& a, const LongPoly& b) {
  // Both lists need at least one coefficient, since two empty ones would wrap the size. For
  // example, {1, 2} times {1, 3} gives {1, 5, 6}.
  LongPoly c(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

// A factor's polynomial in long double: its roots multiplied out, or its
// coefficients.
LongPoly polynomialOf(const sketch::OpenLoopFactor& f) {
  if (!f.rootsGiven) return LongPoly(f.coefficients.begin(), f.coefficients.end());
  // The product starts from the lead, so a factor without roots is just that constant.
  LongPoly p{static_cast<long double>(f.lead)};
  for (double r : f.realRoots) p = times(p, {1.0L, -static_cast<long double>(r)});
  for (const std::complex<double> z : f.pairs) {
    const long double re = z.real(), im = z.imag();
    // One entry stands for both conjugates: -1 + 2j gives {1, 2, 5}, that is s^2 + 2s + 5.
    p = times(p, {1.0L, -2.0L * re, re * re + im * im});
  }
  return p;
}

// Rounds to double once, after the whole product is formed, so that errors of the single steps do
// not pile up in double.
std::vector<double> productInDouble(const std::array<sketch::OpenLoopFactor, 2>& factors) {
  const LongPoly p = times(polynomialOf(factors[0]), polynomialOf(factors[1]));
  return std::vector<double>(p.begin(), p.end());
}

bool usable(const Polynomial& p) {
  return orderFits(p.order);
}

}  // namespace

TraceInput traceInputOf(const Problem& st, const Polynomial& ghNum, const Polynomial& ghDen) {
  TraceInput in;
  // The orders are checked before any coefficient is read; an early return leaves usable false,
  // which traceOf tests first.
  for (const Polynomial* p : {&st.gNum, &st.gDen, &st.hNum, &st.hDen})
    if (!usable(*p)) return in;
  if (!usable(ghNum) || !usable(ghDen)) return in;
  in.usable = true;
  // An entry marked as typed but holding no roots does not count.
  const bool typed = std::any_of(st.typedRoots.begin(), st.typedRoots.end(),
                                 [](const TypedRoots& t) { return t.typed && t.reals + t.pairs > 0; });
  if (!typed) {
    // Nothing but coefficients: GH as the listing's root finder takes it.
    const sketch::OpenLoopFactor one = sketch::OpenLoopFactor::fromRoots(1.0, {}, {});
    // The constant 1 fills the second slot, so the factors still multiply to GH although G and H
    // are already combined.
    in.numFactors = {factorOf(ghNum, TypedRoots{}), one};
    in.denFactors = {factorOf(ghDen, TypedRoots{}), one};
    in.num = inDouble(ghNum);
    in.den = inDouble(ghDen);
    in.coefficientError = kFloatCoefficientError;
    return in;
  }
  // One typed factor is enough to send all four this way, G before H in each pair.
  return traceInputOf({factorOf(st.gNum, st.typedRoots[kTypedGNum]),
                       factorOf(st.hNum, st.typedRoots[kTypedHNum])},
                      {factorOf(st.gDen, st.typedRoots[kTypedGDen]),
                       factorOf(st.hDen, st.typedRoots[kTypedHDen])});
}

TraceInput traceInputOf(const std::array<sketch::OpenLoopFactor, 2>& num,
                        const std::array<sketch::OpenLoopFactor, 2>& den) {
  TraceInput in;
  in.usable = true;
  in.numFactors = num;
  in.denFactors = den;
  in.num = productInDouble(in.numFactors);
  in.den = productInDouble(in.denFactors);
  // A single factor given by coefficients sets the larger error for both polynomials, because the
  // tracer takes one figure for the two.
  bool coefficients = false;
  for (const auto* side : {&in.numFactors, &in.denFactors})
    for (const sketch::OpenLoopFactor& f : *side) coefficients = coefficients || !f.rootsGiven;
  // A double rounding of the product when every factor came as roots.
  in.coefficientError = coefficients ? kFloatCoefficientError : 0x1p-53;
  return in;
}

trace::Trace traceOf(const TraceInput& in, const sketch::SketchRules* rules) {
  if (!in.usable) return {};
  trace::TraceSettings settings;
  settings.coefficientError = in.coefficientError;
  // Rules that are absent or not Ok are computed afresh from the factors; if that fails too, the
  // locus is traced without key events.
  if (rules != nullptr && rules->status == sketch::SketchStatus::Ok)
    return trace::traceLocus(in.num, in.den, settings, trace::keyEventsOf(*rules));
  const sketch::SketchRules own = sketch::computeSketch(in.numFactors, in.denFactors);
  if (own.status != sketch::SketchStatus::Ok) return trace::traceLocus(in.num, in.den, settings);
  return trace::traceLocus(in.num, in.den, settings, trace::keyEventsOf(own));
}

}  // namespace rl::problem
