// The sketching rules of the open loop on the listing unit (--sketch): a
// block after the open-loop report, and the damping ratio and natural
// frequency of every closed-loop pole on the per-gain lines.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/gain_advice.h"
#include "problem/pole_row.h"
#include "sketch/sketch_rules.h"

namespace rl::textio {
class TextIO;
class RecordText;
}  // namespace rl::textio

namespace rl::dialogue {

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
void listSketchPoleLine(textio::RecordText& block, const problem::PoleRow& row);

}  // namespace rl::dialogue
