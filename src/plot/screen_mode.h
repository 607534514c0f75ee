// The plotting layer's screen mode codes: 1 to 16 select a row of its
// ModeTable and the display mode set for it; any other code has no row.
// The program plots in the three graphics modes named here and goes back to
// 80-column text when a plot pass ends.
#pragma once

#include <cstdint>

namespace rl::plot {

enum class ScreenMode : std::int16_t {
  Text80 = 2,
  FourColour320x200 = 4,
  TwoColour640x200 = 6,
  SixteenColour640x350 = 16,
};

constexpr std::int16_t codeOf(ScreenMode mode) {
  return static_cast<std::int16_t>(mode);
}

}  // namespace rl::plot
