#include "plot/display_canvas.h"

#include <algorithm>
#include <array>

#include "plot/line_walk.h"
#include "plot/plot_layer.h"

namespace rl::plot {
namespace {

// The adapter's video mode for a screen mode code: code 8 asks for one the
// adapter does not emulate.
adapter::VideoMode videoModeOf(std::int16_t code) {
  return adapter::VideoMode{code == 8 ? 0x40 : code};
}

}  // namespace

void DisplayCanvas::picture(const draw::Picture& p) {
  picture_ = p;
  display_.setMode(videoModeOf(p.mode));
}

void DisplayCanvas::colours(const draw::Colours& c) {
  display_.setPalette(0, c.background & 0xFF);
  display_.setPalette(1, c.palette & 0xFF);
}

void DisplayCanvas::line(const draw::Line& l) {
  const int top = picture_.topPixelRow;
  const int colour = l.colour;
  const draw::Pixel a = l.from.pixel;
  const draw::Pixel b = l.to.pixel;
  if (l.dash < 2) {
    walkLineOnScreen(a.x, top - a.y, b.x, top - b.y, display_.width(), display_.height(),
                     [&](int c, int r, std::int64_t) { display_.writePixel(c, r, colour); });
    return;
  }
  // The pattern counter starts at n and is lowered before every pixel; a
  // pixel is written while it is above 0 and it restarts at n once below 0:
  // pixel k is written when k mod (n + 1) < n - 1.
  const std::int64_t n = l.dash;
  const std::int64_t period = n + 1;
  walkLineOnScreen(a.x, top - a.y, b.x, top - b.y, display_.width(), display_.height(),
                   [&](int c, int r, std::int64_t k) {
                     if (k % period < n - 1) display_.writePixel(c, r, colour);
                   });
}

void DisplayCanvas::plus(int c, int r, std::int16_t colour) {
  dot(c, r, colour);
  dot(std::max(c - 1, 0), r, colour);
  dot(c, std::max(r - 1, 0), colour);
  dot(std::min(c + 1, picture_.width - 1), r, colour);
  dot(c, std::min<int>(r + 1, picture_.height), colour);
}

void DisplayCanvas::markers(const draw::Markers& m) {
  if (m.code >= 0 && m.code <= 126) return characterMarkers(m);
  for (const draw::Place& p : m.at) plus(p.pixel.x, p.pixel.y, m.colour);
}

// On a screen whose glyphs are painted straight to their cells, the
// markers go without a text call each: every glyph is painted at its place
// and the scratch cell cleared after the last, as often as a call per
// marker would clear it. Clearing it touches no pixel outside it, so the
// pixels, the cursor, the dirty rectangle and the change count come out as
// a call per marker leaves them, at a third of the painting.
void DisplayCanvas::characterMarkers(const draw::Markers& m) {
  if (!directGlyphs()) {
    const char c = static_cast<char>(m.code);
    for (const draw::Place& p : m.at)
      drawText({std::string_view(&c, 1), {draw::markerCell(picture_, p.pixel), {}}, 0, m.colour});
    return;
  }
  if (m.at.empty()) return;
  const auto glyph = static_cast<unsigned char>(m.code);
  auto& corners = corners_;
  std::size_t held = 0;
  for (const draw::Place& p : m.at) {
    const draw::Pixel cell = draw::markerCell(picture_, p.pixel);
    corners[held++] = {cell.x, topRowOf(cell)};
    if (held == corners.size()) {
      display_.drawCharacters(std::span(corners.data(), held), glyph, m.colour);
      held = 0;
    }
  }
  if (held > 0) display_.drawCharacters(std::span(corners.data(), held), glyph, m.colour);
  setCursor(scratchColumn(), 24);
  display_.writeCharacterRepeated(' ', 0, 3 * static_cast<int>(m.at.size()));
}

void DisplayCanvas::text(const draw::Text& t) {
  if (t.kind == draw::TextKind::Plain) return drawText(t);
  // A number's characters, each drawn on its own as the number routine
  // draws them.
  setCursor(0, 24);
  for (std::size_t j = 0; j < t.characters.size(); ++j)
    drawText({t.characters.substr(j, 1), {draw::textCell(picture_, t, j), {}}, 0, t.colour});
}

void DisplayCanvas::clear(const draw::Region& r) {
  const int top = picture_.topPixelRow;
  const int x0 = std::max<int>(std::min(r.lowerLeft.x, r.upperRight.x), 0);
  const int x1 = std::min<int>(std::max(r.lowerLeft.x, r.upperRight.x), display_.width() - 1);
  const int row0 = std::max(top - std::max(r.lowerLeft.y, r.upperRight.y), 0);
  const int row1 = std::min(top - std::min(r.lowerLeft.y, r.upperRight.y), display_.height() - 1);
  for (int row = row0; row <= row1; ++row)
    for (int x = x0; x <= x1; ++x) display_.writePixel(x, row, 0);
}

bool DisplayCanvas::directGlyphs() const {
  // The scratch cell must be a whole text cell of the adapter on text line
  // 0, the layer's cell the adapter's cell; otherwise the literal procedure
  // runs (its copies read whatever the scratch position holds).
  const int ch = picture_.cellHeight;
  return display_.graphics() && picture_.cellWidth == display_.cellWidth() &&
         ch == display_.cellHeight() && scratchColumn() < display_.textColumns() &&
         picture_.topPixelRow - 24 * ch == ch - 1;
}

void DisplayCanvas::drawText(const draw::Text& t) {
  if (directGlyphs())
    paintText(t);
  else
    copyText(t);
}

// Each character would be painted into the scratch cell, the cell copied
// opaquely to its place and the scratch cell cleared again. The copy holds
// the glyph in the colour (masked) and 0 elsewhere, so it is the glyph
// painted straight at its place; the scratch cell ends cleared whatever
// landed on it, so it is cleared once at the end. The cursor, the dirty
// rectangle (a union) and the change count come out the same, and an
// observer hears pixelsChanged() as before: once, when the rectangle was
// empty before the call.
void DisplayCanvas::paintText(const draw::Text& t) {
  for (std::size_t j = 0; j < t.characters.size(); ++j) {
    const draw::Pixel cell = draw::textCell(picture_, t, j);
    display_.drawCharacter(cell.x, topRowOf(cell), static_cast<unsigned char>(t.characters[j]),
                           t.colour);
  }
  setCursor(scratchColumn(), 24);
  display_.writeCharacterRepeated(' ', 0, 2 * static_cast<int>(t.characters.size()) + 1);
}

// The library's own procedure, cell by cell through the scratch cell.
void DisplayCanvas::copyText(const draw::Text& t) {
  const std::int16_t scratch = scratchColumn();
  for (std::size_t j = 0; j < t.characters.size(); ++j) {
    const draw::Pixel cell = draw::textCell(picture_, t, j);
    setCursor(scratch, 24);
    writeCells(static_cast<unsigned char>(t.characters[j]), t.colour, 1);
    setCursor(0, 22);
    copyCellToPixels(scratch, 24, cell.x, cell.y);
    setCursor(scratch, 24);
    writeCells(' ', 0, 1);
  }
  setCursor(scratch, 24);
  writeCells(' ', 0, 1);
}

void DisplayCanvas::copyCellToPixels(std::int16_t column, std::int16_t row, std::int16_t x,
                                     std::int16_t y) {
  const int cw = std::clamp<int>(picture_.cellWidth, 0, 16);
  const int ch = std::clamp<int>(picture_.cellHeight, 0, 16);
  std::array<std::int16_t, 16 * 16> buffer{};
  const int sx = column * picture_.cellWidth;
  const int sy = row * picture_.cellHeight;
  for (int i = 0; i < cw; ++i)
    for (int j = 0; j < ch; ++j)
      buffer[static_cast<std::size_t>(i * 16 + j)] =
          static_cast<std::int16_t>(dotAt(sx + i, sy + j));
  // The buffered colours go to (x + i, y + j) in the same order.
  display_.writeColumnsUpward(x, picture_.topPixelRow - y, cw, ch, buffer.data(), 16);
}

}  // namespace rl::plot
