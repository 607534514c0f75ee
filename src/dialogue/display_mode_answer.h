// The answers the display-mode menu offers. The answer is kept as typed, a
// 16-bit integer, since any number can be typed: every answer but the first
// two gets the four-colour screen, and only kFourColourAnswer itself selects
// its palette.
#pragma once

#include <cstdint>

namespace rl::dialogue {

inline constexpr std::int16_t kSixteenColourAnswer = 1;  // 640x350, 16 colours
inline constexpr std::int16_t kTwoColourAnswer = 2;      // 640x200, two colours
inline constexpr std::int16_t kFourColourAnswer = 3;     // 320x200, four colours

}  // namespace rl::dialogue
