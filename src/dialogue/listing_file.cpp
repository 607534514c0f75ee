#include "dialogue/dialogue.h"

namespace rl::dialogue {

// Placeholder until the listing file is built.
void Dialogue::toggleListingFile(std::span<const char>, std::int16_t&) {}

}  // namespace rl::dialogue
