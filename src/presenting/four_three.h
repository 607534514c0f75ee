// The emulated screen's shape: 4:3 whatever its pixel count (640x350 shows
// as 640x480), and every picture of it, in a window or a terminal, keeps it.
// The one rule for the side of a 4:3 picture from the other side.
#pragma once

namespace rl::host {

// The height of a 4:3 picture `width` wide, rounded down.
constexpr long long fourThreeHeight(long long width) {
  return width * 3 / 4;
}

// The width of a 4:3 picture `height` high, rounded down.
constexpr long long fourThreeWidth(long long height) {
  return height * 4 / 3;
}

// The same width rounded to the nearest whole (a third up, two thirds down
// never tie).
constexpr long long fourThreeWidthNearest(long long height) {
  return (height * 4 + 1) / 3;
}

}  // namespace rl::host
