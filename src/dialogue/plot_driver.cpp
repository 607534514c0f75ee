#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholders until the plot driver is built: draw nothing.
void Dialogue::drawRootLocus() {}
void Dialogue::chooseAxisScale(float, float, float&, float&, std::int16_t&) {}

}  // namespace rl::dialogue
