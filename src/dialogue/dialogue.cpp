#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholder until the start-up questions are built.
void Dialogue::runDialogue() {
  for (;;) {
  }
}

}  // namespace rl::dialogue
