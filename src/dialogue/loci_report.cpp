#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholders until the open-loop report is built: list nothing.
void Dialogue::reportOpenLoop() {}
void Dialogue::askGainSweep() {}

}  // namespace rl::dialogue
