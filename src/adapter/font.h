// The character glyphs the emulated display adapter paints into text cells:
// 8x8 cells for the 320x200 and 640x200 modes, 8x14 for the 640x350 mode.
//
// Each glyph is a list of rows from the top of the cell down; in each row
// bit 7 is the leftmost pixel. Characters without a design of their own
// (outside 32..126) are blank.
#pragma once

#include <cstdint>
#include <span>

namespace rl::adapter {

// Every glyph is this many pixels wide, whatever its cell height.
inline constexpr int kGlyphWidth = 8;

std::span<const std::uint8_t, 8> glyph8x8(unsigned char c);
std::span<const std::uint8_t, 14> glyph8x14(unsigned char c);

// The glyph for a cell of that height: 8x14 for 14, 8x8 for any other.
inline std::span<const std::uint8_t> glyphFor(unsigned char c, int cellHeight) {
  if (cellHeight == 14) return glyph8x14(c);
  return glyph8x8(c);
}

// Whether a glyph row sets the pixel in `column` of its cell (0 leftmost).
constexpr bool glyphSets(std::uint8_t row, int column) {
  return ((row >> (7 - column)) & 1u) != 0;
}

// The one walk over a glyph's pixels: visit(column, row) for every pixel
// the glyph sets, row by row from the top of the cell, leftmost first.
// Whatever paints a glyph pixel by pixel (the window's read-out) or reads
// one back (whether a drawn character is still seen on the screen) walks
// it here; the screen paints whole rows from glyphSets.
template <class Visit>
constexpr void eachSetPixel(std::span<const std::uint8_t> glyph, Visit visit) {
  for (std::size_t row = 0; row < glyph.size(); ++row)
    for (int column = 0; column < kGlyphWidth; ++column)
      if (glyphSets(glyph[row], column)) visit(column, static_cast<int>(row));
}

}  // namespace rl::adapter
