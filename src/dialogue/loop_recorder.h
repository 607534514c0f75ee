// Where a problem's loop goes besides the dialogue (--step-at and the step
// responses of picked gains): told about G(s) and H(s) of each problem once
// they are entered and the open loop is reported, before its first plot
// pass.
#pragma once

#include "problem/problem.h"

namespace rl::dialogue {

class LoopRecorder {
 public:
  virtual ~LoopRecorder() = default;
  // Problem number `number` (from 1 in the run); `problem` is the run
  // state's and is valid only during the call.
  virtual void loopEntered(int number, const problem::Problem& problem) = 0;
};

}  // namespace rl::dialogue
