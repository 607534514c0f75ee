#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholder until problem entry is built: asks nothing.
void Dialogue::enterProblem() {}

}  // namespace rl::dialogue
