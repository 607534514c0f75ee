#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholders until the problem file is built: read and write nothing.
void Dialogue::loadProblem() {}
void Dialogue::saveProblem() {}

}  // namespace rl::dialogue
