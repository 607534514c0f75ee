// The text drawn on the graphics screen (axis labels, markers, letters)
// shown as real characters over a half-block picture, whose cells are too
// coarse for the glyphs: each character still seen on the screen goes to
// the cell nearest to it, in its colour on the screen's background, and a
// run of characters drawn side by side (a label) stays together, centred on
// where it lies. Where two land on one cell, the one drawn last shows, as
// on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "adapter/display_adapter.h"
#include "draw/text_cells.h"
#include "terminal/halfblock_renderer.h"

namespace rl::host {

struct OverlayCharacter {
  int column = 0;  // 0-based screen cell
  int line = 0;
  char code = ' ';
  std::uint8_t colour = 0;
  bool operator==(const OverlayCharacter&) const = default;
};

// True while every pixel of the character's glyph that the screen holds is
// still in its colour (nothing drawn later covered it) and it has any.
bool stillSeen(const adapter::DisplayAdapter& display, const draw::DrawnCharacter& c);

// The characters drawn on `display`, as the drawing description's text
// back-end kept them, placed on the cells of a half-block picture laid out
// as `layout`, one per cell, ordered by line, then column.
std::vector<OverlayCharacter> placeDrawnText(const adapter::DisplayAdapter& display,
                                             const draw::TextCells& text,
                                             const HalfBlockLayout& layout);

// The escape output that writes `onLine` (characters of one line, ordered
// by column): cursor placed at each run, colours set where they change,
// attributes reset at the end; "" for none.
std::string renderOverlayLine(std::span<const OverlayCharacter> onLine,
                              std::span<const adapter::Rgb> palette);

}  // namespace rl::host
