// The sketching rules of the open loop on the listing unit (--sketch): a
// block after the open-loop report, and the damping ratio and natural
// frequency of every closed-loop pole on the per-gain lines.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/gain_advice.h"
#include "dialogue/run_state.h"
#include "numerics/polynomial.h"
#include "sketch/sketch_rules.h"
#include "trace/locus_trace.h"

namespace rl::textio {
class TextIO;
class RecordText;
}  // namespace rl::textio

namespace rl::dialogue {

// Relative error of a single-precision coefficient: rounding to the nearest
// float is off by at most half a unit in the last place, 2^-24 of the value.
// Told of it, the rules take a repeated root typed as coefficients as one
// multiple root.
inline constexpr double kFloatCoefficientError = 0x1p-24;

// The rules of 1 + K N/D = 0 for K > 0, in double, from the GH numerator N and
// denominator D as the state holds them (highest power first). An order that
// the coefficient slots cannot hold gives the status OrderTooHigh.
sketch::SketchRules sketchOf(const numerics::Polynomial& num, const numerics::Polynomial& den);

// The coefficients of p in double, highest power first.
std::vector<double> inDouble(const numerics::Polynomial& p);

// The traced locus of 1 + K N/D = 0, from GH's coefficients.
trace::Trace traceOf(const numerics::Polynomial& num, const numerics::Polynomial& den);

// The rules of the state's problem: G(s) and H(s) each from the roots typed
// for it when it was entered in factored form, otherwise from its
// coefficients.
sketch::SketchRules sketchOf(const RunState& st);

// The whole block of the rules, ended by a line of asterisks, on the unit;
// with advice, the gains of interest and the suggested sweep before the
// asterisks.
void listSketchRules(textio::TextIO& io, std::int16_t unit, const sketch::SketchRules& r,
                     const GainAdvice* advice = nullptr);

// The closed-loop column heading with the damping and natural-frequency
// columns added, into a gain's block.
void listSketchFormHeading(textio::RecordText& block);

// One closed-loop pole into a gain's block: rectangular and polar form as
// without the rules, then its damping ratio and natural frequency.
void listSketchPoleLine(textio::RecordText& block, float re, float im, float magnitude,
                        float angle);

}  // namespace rl::dialogue
