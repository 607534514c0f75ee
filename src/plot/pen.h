// How the plotting layer draws point sets: the pen and the codes it takes.
#pragma once

#include <cstdint>

namespace rl::plot {

// A line style of 1 or less draws solid lines; from 2 up, dashes of that
// length.
inline constexpr std::int16_t kSolidLine = 0;

// A marker from 0 to 126 is a character ('X', '0', '*', ...) drawn centred on
// each point; kNoMarker draws nothing there, and every other value (the frame
// set-up leaves kPlusMarker) a five-pixel plus.
inline constexpr std::int16_t kNoMarker = -2;
inline constexpr std::int16_t kPlusMarker = -1;

// Axis lines, ticks and their numeric labels.
inline constexpr std::int16_t kAxisColour = 7;

// Whether plotPoints joins consecutive points with lines in the pen's style.
enum class Join { MarkersOnly, WithLines };

struct Pen {
  std::int16_t style = 0;
  std::int16_t colour = 0;
  std::int16_t marker = 0;
  std::int16_t markerColour = 0;
};

}  // namespace rl::plot
