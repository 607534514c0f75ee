// The closed-loop poles of one gain and the lines they are listed in, as
// steps on a state record of their own: the dialogue runs them on its state,
// and workers that find the poles of later gains ahead of the sweep run them
// on private copies.
#pragma once

#include "dialogue/run_state.h"

namespace rl::textio {
class RecordText;
}

namespace rl::dialogue {

// The gain after `gain` by the sweep's rule: (gain + increment) x
// multiplier, rounded to single precision.
inline float gainAfter(float gain, const RunState& st) {
  return (gain + st.increment) * st.multiplier;
}

// The characteristic polynomial of st.currentGain into st.closedLoop, its
// reversed coefficients into the finder input and its roots into the root
// arrays, in the order the root finder found them.
void findClosedLoopPoles(RunState& st);

// Tidies the root arrays in place (as the listing always does), then makes
// the records of the current gain's block: the gain, the two headings and one
// line per closed-loop pole, with the damping columns when `sketch`.
void formatClosedLoopBlock(RunState& st, bool sketch, textio::RecordText& block);

}  // namespace rl::dialogue
