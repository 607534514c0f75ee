// The sketching rules and the traced locus of the open loop, in double.
#include <array>
#include <complex>
#include <vector>

#include "problem/open_loop.h"

namespace rl::problem {
namespace {

bool fits(const Polynomial& p) {
  return orderFits(p.order);
}

sketch::SketchRules orderTooHigh() {
  sketch::SketchRules r;
  r.status = sketch::SketchStatus::OrderTooHigh;
  return r;
}

}  // namespace

// Typed roots bypass the rounded coefficients, but the leading one, p.c[0], is still needed
// because roots alone do not fix the scale.
sketch::OpenLoopFactor factorOf(const Polynomial& p, const TypedRoots& t) {
  if (!t.typed)
    return sketch::OpenLoopFactor::fromCoefficients(inDouble(p), kFloatCoefficientError);
  std::vector<std::complex<double>> pairs;
  // Each pair goes in as one complex number, so t.pairs counts pairs, not roots.
  for (int i = 0; i < t.pairs; ++i) pairs.emplace_back(t.pairRe[i], t.pairIm[i]);
  return sketch::OpenLoopFactor::fromRoots(
      p.c[0], std::vector<double>(t.real.begin(), t.real.begin() + t.reals), std::move(pairs));
}

sketch::SketchRules sketchOf(const Problem& p) {
  // All four orders are checked before the first factor is made, since inDouble would read past
  // the slots for an order too high.
  for (const Polynomial* q : {&p.gNum, &p.gDen, &p.hNum, &p.hDen})
    if (!fits(*q)) return orderTooHigh();
  const auto& typed = p.typedRoots;
  // G and H stay separate factors, so one may come from typed roots and the other from
  // coefficients.
  const std::array<sketch::OpenLoopFactor, 2> num = {factorOf(p.gNum, typed[kTypedGNum]),
                                                     factorOf(p.hNum, typed[kTypedHNum])};
  const std::array<sketch::OpenLoopFactor, 2> den = {factorOf(p.gDen, typed[kTypedGDen]),
                                                     factorOf(p.hDen, typed[kTypedHDen])};
  return sketch::computeSketch(num, den);
}

sketch::SketchRules sketchOf(const Polynomial& num, const Polynomial& den) {
  if (!fits(num) || !fits(den)) return orderTooHigh();
  return sketch::computeSketch(inDouble(num), inDouble(den), kFloatCoefficientError);
}

// Order n means n + 1 coefficients: order 2 copies c[0] to c[2]. The order is not checked here, so
// callers must do it first.
std::vector<double> inDouble(const Polynomial& p) {
  const auto n = static_cast<std::size_t>(p.order) + 1;
  return std::vector<double>(p.c.begin(), p.c.begin() + static_cast<std::ptrdiff_t>(n));
}

trace::Trace traceOf(const Polynomial& num, const Polynomial& den) {
  // An order too high yields a default-constructed Trace before any coefficient is read.
  if (!fits(num) || !fits(den)) return {};
  trace::TraceSettings settings;
  settings.coefficientError = kFloatCoefficientError;
  return trace::traceLocus(inDouble(num), inDouble(den), settings);
}

}  // namespace rl::problem
