// The "GAINS OF INTEREST" part and the "SUGGESTED SWEEP" line (--sketch),
// in the sketch block and on the console.
#pragma once

#include "problem/gain_advice.h"
#include "textio/record_text.h"

namespace rl::listing {

void addGainAdvice(textio::RecordText& out, const problem::GainAdvice& advice);

textio::RecordText gainAdviceListing(const problem::GainAdvice& advice);

}  // namespace rl::listing
