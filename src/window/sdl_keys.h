// The key wait's keys for what is typed in the window (SDL2): key presses
// that are keys of their own, and the first byte of typed text.
#pragma once

#ifdef RL_HAVE_SDL2
#include <SDL.h>

#include <optional>

#include "seams/keyboard.h"

namespace rl::host {

// Enter, Escape, Backspace, Tab, the cursor, editing and function keys, and
// Ctrl with a letter (its control code); none for an ordinary character,
// which arrives as text input.
std::optional<seams::Key> keyOfKeyDown(const SDL_Keysym& k);

// The key of typed text: its first byte; none for empty text.
std::optional<seams::Key> keyOfText(const char* text);

}  // namespace rl::host
#endif
