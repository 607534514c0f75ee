// Where a problem's loop goes besides the dialogue (--step-at and the step
// responses of picked gains): told about G(s) and H(s) of each problem once
// they are entered and the open loop is reported, before its first plot
// pass.
#pragma once

#include "numerics/polynomial.h"

namespace rl::dialogue {

class LoopRecorder {
 public:
  virtual ~LoopRecorder() = default;
  // Problem `problem` (from 1 in the run); the polynomials are the run
  // state's and are valid only during the call.
  virtual void loopEntered(int problem, const numerics::Polynomial& gNum,
                           const numerics::Polynomial& gDen, const numerics::Polynomial& hNum,
                           const numerics::Polynomial& hDen) = 0;
};

}  // namespace rl::dialogue
