#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholders until the closed-loop listing is built.
void Dialogue::closedLoopPoles() {}
void Dialogue::listClosedLoop() {}

}  // namespace rl::dialogue
