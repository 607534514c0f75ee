// The run state of a dialogue, for tests and benchmarks that set up a
// step's inputs or look at what it kept; the dialogue itself shows it to no
// one else.
#pragma once

#include "dialogue/dialogue.h"

namespace rl::testing {

struct DialogueProbe {
  static dialogue::RunState& state(dialogue::Dialogue& d) { return d.st_; }
};

}  // namespace rl::testing
