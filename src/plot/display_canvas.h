// The emulated display's back-end of the drawing description: every
// primitive painted into the display adapter's pixels exactly as the
// plotting library has always painted it, together with the library's own
// cell and pixel services (dots, the text cursor, character cells, a cell
// copied to any pixel position) that its graphic text is built from.
//
// Graphic text goes the way the library draws it: each character written
// into a scratch cell of the bottom text line, the cell copied to its place
// and the scratch cell cleared. Where the copy is the glyph painted straight
// at its place (the scratch cell a whole cell of the adapter, the layer's
// cell the adapter's), the glyph is painted there at once and the scratch
// cell cleared as often as the library clears it, which leaves the same
// pixels, cursor, dirty rectangle and change count.
//
// Positions are the plotting layer's: y counts rows upward from the bottom
// row, the adapter's row is the picture's topPixelRow - y.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "adapter/display_adapter.h"
#include "draw/canvas.h"

namespace rl::plot {

class DisplayCanvas final : public draw::Canvas {
 public:
  explicit DisplayCanvas(adapter::DisplayAdapter& display) : display_(display) {}

  void picture(const draw::Picture& p) override;
  void colours(const draw::Colours& c) override;
  void frame(const draw::Frame&) override {}
  void line(const draw::Line& l) override;
  void markers(const draw::Markers& m) override;
  void text(const draw::Text& t) override;
  void clear(const draw::Region& r) override;

  // --- the library's pixel and cell services ---
  void putDot(std::int16_t x, std::int16_t y, std::int16_t colour) { dot(x, y, colour); }
  void getDot(std::int16_t x, std::int16_t y, std::int16_t& colour) const {
    colour = static_cast<std::int16_t>(dotAt(x, y));
  }
  // Text column and row, the row counted upward from the bottom line (24).
  void setCursor(std::int16_t column, std::int16_t row) { display_.setCursor(column, 24 - row); }
  void writeCells(std::int16_t character, std::int16_t colour, std::int16_t count) {
    display_.writeCharacter(character & 0xFF, colour, count);
  }
  // The cell at text (column, row) copied pixel by pixel to the cell whose
  // lower-left corner is (x, y).
  void copyCellToPixels(std::int16_t column, std::int16_t row, std::int16_t x, std::int16_t y);

  const draw::Picture& currentPicture() const { return picture_; }
  adapter::DisplayAdapter& display() { return display_; }

 private:
  void dot(int x, int y, int colour) { display_.writePixel(x, picture_.topPixelRow - y, colour); }
  int dotAt(int x, int y) const { return display_.readPixel(x, picture_.topPixelRow - y); }
  std::int16_t scratchColumn() const { return picture_.mode <= 5 ? 39 : 79; }
  bool directGlyphs() const;
  // The adapter's top row of the cell whose lower-left corner is `cell`.
  int topRowOf(draw::Pixel cell) const {
    return picture_.topPixelRow - cell.y - (picture_.cellHeight - 1);
  }
  void drawText(const draw::Text& t);
  void paintText(const draw::Text& t);
  void copyText(const draw::Text& t);
  void plus(int c, int r, std::int16_t colour);
  void characterMarkers(const draw::Markers& m);

  adapter::DisplayAdapter& display_;
  draw::Picture picture_{.topPixelRow = 199};
  // Where a batch's cells are gathered for the adapter; kept here so that a
  // batch of one (a sweep's gain) prepares no room for 128.
  std::array<adapter::DisplayAdapter::CellCorner, 128> corners_{};
};

}  // namespace rl::plot
