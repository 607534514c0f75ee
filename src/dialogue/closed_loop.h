// The closed-loop poles of one gain and the lines they are listed in, as
// functions of the open loop and the gain alone, so that workers finding the
// poles of later gains ahead of the sweep get what the sweep would.
#pragma once

#include "dialogue/root_finder_call.h"

namespace rl::textio {
class RecordText;
}

namespace rl::dialogue {

// The gain after `gain` by the sweep's rule: (gain + increment) x
// multiplier, rounded to single precision.
inline float gainAfter(float gain, float increment, float multiplier) {
  return (gain + increment) * multiplier;
}

// The roots of the characteristic polynomial ghDen + gain x ghNum, in the
// order the root finder found them.
Roots closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain);

// The records of one gain's block: the gain, the two headings and one line
// per closed-loop pole, tidied as every listing shows them, with the damping
// columns when `sketch`.
void formatClosedLoopBlock(float gain, const Roots& poles, bool sketch, textio::RecordText& block);

}  // namespace rl::dialogue
