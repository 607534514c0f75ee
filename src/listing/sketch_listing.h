// The sketching rules of the open loop on the listing (--sketch): a block
// after the open-loop report, and the damping ratio and natural frequency of
// every closed-loop pole on the per-gain lines.
#pragma once

#include "problem/gain_advice.h"
#include "problem/pole_row.h"
#include "sketch/sketch_rules.h"
#include "textio/record_text.h"

namespace rl::listing {

// The whole block of the rules, ended by a line of asterisks; with advice,
// the gains of interest and the suggested sweep before the asterisks.
textio::RecordText sketchListing(const sketch::SketchRules& r,
                                 const problem::GainAdvice* advice = nullptr);

// The closed-loop column heading with the damping and natural-frequency
// columns added, into a gain's block.
void addSketchFormHeading(textio::RecordText& block);

// One closed-loop pole into a gain's block: rectangular and polar form as
// without the rules, then its damping ratio and natural frequency.
void addSketchPoleLine(textio::RecordText& block, const problem::PoleRow& row);

}  // namespace rl::listing
