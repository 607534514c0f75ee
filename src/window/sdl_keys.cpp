/*
 * Translates SDL key presses and typed text into the program's keys. Kind 1 carries a character
 * code and kind 0 a scan code. The two functions divide the work: a press that also produces text
 * yields nothing from keyOfKeyDown, so an ordinary character is not queued twice.
 */
#include "window/sdl_keys.h"

#ifdef RL_HAVE_SDL2
namespace rl::host {

using seams::Key;
namespace scan = seams::scan;

std::optional<Key> keyOfKeyDown(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return seams::kEnterKey;
    case SDLK_ESCAPE:
      return seams::kEscapeKey;
    case SDLK_BACKSPACE:
      return Key{1, 8};
    case SDLK_TAB:
      return Key{1, 9};
    case SDLK_UP:
      return Key{0, scan::kUp};
    case SDLK_DOWN:
      return Key{0, scan::kDown};
    case SDLK_LEFT:
      return Key{0, scan::kLeft};
    case SDLK_RIGHT:
      return Key{0, scan::kRight};
    case SDLK_HOME:
      return Key{0, scan::kHome};
    case SDLK_END:
      return Key{0, scan::kEnd};
    case SDLK_PAGEUP:
      return Key{0, scan::kPgUp};
    case SDLK_PAGEDOWN:
      return Key{0, scan::kPgDn};
    case SDLK_INSERT:
      return Key{0, scan::kIns};
    case SDLK_DELETE:
      return Key{0, scan::kDel};
    case SDLK_F11:
      return Key{0, scan::kF11};
    case SDLK_F12:
      return Key{0, scan::kF12};
    default:
      break;
  }
  // Relies on F1 to F10 being consecutive in both numberings: F3 gives kF1 + 2. F11 and F12 have
  // scan codes of their own and are handled in the switch.
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10)
    return Key{0, static_cast<std::int16_t>(scan::kF1 + (k.sym - SDLK_F1))};
  // Control letters give their control codes (no text input comes for them).
  if ((k.mod & KMOD_CTRL) && k.sym >= SDLK_a && k.sym <= SDLK_z)
    return Key{1, static_cast<std::int16_t>(k.sym - SDLK_a + 1)};
  return std::nullopt;
}

std::optional<Key> keyOfText(const char* text) {
  // Read as unsigned, so a byte of 128 or more gives a positive code.
  const auto first = static_cast<unsigned char>(text[0]);
  if (first == 0) return std::nullopt;
  return Key{1, static_cast<std::int16_t>(first)};
}

}  // namespace rl::host
#endif
