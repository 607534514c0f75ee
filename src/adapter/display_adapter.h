// An emulated PC display adapter: the video services the plotting layer asks
// for (set mode, write and read pixel, set cursor, write character and
// attribute, set colour palette), kept as a picture in memory that tests can
// inspect and that presenters (a window, a terminal picture, a PNG snapshot)
// can show.
//
// Modes emulated (the video mode number handed to setMode):
//   0, 1        40x25 text          2, 3, 7   80x25 text
//   4, 5        320x200, 4 colours  6         640x200, 2 colours
//   13 (0Dh)    320x200, 16 colours 14 (0Eh)  640x200, 16 colours
//   15 (0Fh)    640x350, 16 colours 16 (10h)  640x350, 16 colours
// Any other number (8 to 12, 40h, anything outside 0..16) leaves the display
// in 80x25 text mode (mode() then reports 2). Text modes keep no characters:
// writes there change nothing but the cursor.
//
// Pixel rows count from the top (row 0 = top). Colours are masked to the
// mode's bits (1, 2 or 4); writes off the screen are ignored and reads off the
// screen give 0.
//
// Colours a person sees: the standard 16-colour PC palette in the 16-colour
// modes; black and white in mode 6; in modes 4 and 5 index 0 shows the
// background colour (any of the 16), and indices 1 to 3 the selected palette:
// palette 1 cyan, magenta, white; palette 0 green, red, brown (mode 5 always
// shows cyan, red, white). Bit 4 of the background value selects the bright
// variants of the three. Setting a mode selects palette 1 on background 0.
//
// Single-threaded. Presenters poll: changeCount() grows with every write (a
// pixel or a character cell) and dirty() is the rectangle touched since the
// last takeDirty().
// The observer hears modeChanged() after a mode or palette change (re-read
// everything) and pixelsChanged() once when the first change after a
// takeDirty() arrives, never once per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rl::adapter {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// A half-open pixel rectangle [x0, x1) x [y0, y1), rows from the top.
struct DirtyRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const DirtyRect&) const = default;
};

// A video mode number as the video service takes it: any int can be asked
// for; the ones the emulation shows are listed above.
enum class VideoMode : int { Text80 = 2 };

class DisplayObserver {
 public:
  virtual ~DisplayObserver() = default;
  virtual void modeChanged() = 0;
  virtual void pixelsChanged() = 0;
};

class DisplayAdapter {
 public:
  DisplayAdapter();

  // Video service 00h: selects a mode and clears the screen.
  void setMode(VideoMode mode);
  // Video service 0Ch: colour masked to the mode's bits.
  void writePixel(int x, int row, int colour) {
    if (!onScreen(x, row)) return;
    pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour & colourMask_);
    markDirty(x, row, x + 1, row + 1);
  }
  // Video service 0Dh.
  int readPixel(int x, int row) const { return pixel(x, row); }
  // Video service 02h: text column and text line (0 = top line).
  void setCursor(int column, int line) {
    cursorColumn_ = column;
    cursorLine_ = line;
  }
  // Video service 09h: count copies of the character from the cursor to the
  // right; in a graphics mode each cell is painted whole (glyph pixels in the
  // colour, the rest colour 0). The cursor stays where it is.
  void writeCharacter(int character, int colour, int count);
  // Writes a w x h block column by column, colours[i * stride + j] going to
  // (x + i, bottomRow - j): the order in which a text cell is copied
  // pixel by pixel from its lower-left corner upward. Clipped like
  // writePixel; the block counts as one change.
  void writeColumnsUpward(int x, int bottomRow, int w, int h, const std::int16_t* colours,
                          int stride);
  // Writes an 8-pixel-wide opaque glyph block with its top-left pixel at
  // (x, topRow): row k of the glyph goes to row topRow + k, bit 7 leftmost;
  // set bits in the colour (masked to the mode's bits), clear bits colour 0.
  // The same pixels and dirty rectangle as writeColumnsUpward(x,
  // topRow + h - 1, 8, h, ...) of the block a painted cell holds; clipped like
  // writePixel, it counts as one change when any pixel lands on the screen.
  void writeGlyph(int x, int topRow, std::span<const std::uint8_t> glyph, int colour);
  // Paints the character opaquely in the mode's cell, top-left pixel at (x,
  // topRow), as writeGlyph does with the glyph of the mode's cell height.
  void drawCharacter(int x, int topRow, unsigned char code, int colour);
  // The top-left pixel of a cell.
  struct CellCorner {
    int x = 0;
    int topRow = 0;
  };
  // drawCharacter(c.x, c.topRow, code, colour) for each corner in turn, with
  // the glyph's rows made ready once for all of them.
  void drawCharacters(std::span<const CellCorner> corners, unsigned char code, int colour);
  // The same as `times` calls of writeCharacter(character, colour, 1): the
  // cell is painted once, since every later write would paint the very same
  // pixels, and the change count grows as the writes would make it grow.
  void writeCharacterRepeated(int character, int colour, int times);
  // Video service 0Bh: sub-function 0 background, 1 palette select.
  void setPalette(int subFunction, int value);

  void setObserver(DisplayObserver* observer) { observer_ = observer; }

  VideoMode mode() const { return VideoMode{mode_}; }
  bool graphics() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  int colourBits() const { return colourBits_; }
  int textColumns() const { return textColumns_; }
  int cellWidth() const { return 8; }
  int cellHeight() const { return cellHeight_; }
  int cursorColumn() const { return cursorColumn_; }
  int cursorLine() const { return cursorLine_; }
  int background() const { return background_; }
  int paletteSelect() const { return paletteSelect_; }

  // The colour index at (x, row), row 0 = top; 0 off the screen.
  std::uint8_t pixel(int x, int row) const {
    if (!onScreen(x, row)) return 0;
    return pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  // width() x height() colour indices, row by row from the top.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  // The colour each index shows: 2, 4 or 16 entries (16 in text modes).
  std::span<const Rgb> rgbPalette() const {
    return std::span<const Rgb>(rgb_.data(), static_cast<std::size_t>(1) << colourBits_);
  }

  std::uint64_t changeCount() const { return changes_; }
  DirtyRect dirty() const { return dirty_; }
  DirtyRect takeDirty();

  bool onScreen(int x, int row) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(row) < static_cast<unsigned>(height_);
  }

 private:
  void markDirty(int x0, int y0, int x1, int y1) {
    ++changes_;
    if (dirty_.empty()) {
      dirty_ = {x0, y0, x1, y1};
      if (observer_) observer_->pixelsChanged();
      return;
    }
    if (x0 < dirty_.x0) dirty_.x0 = x0;
    if (y0 < dirty_.y0) dirty_.y0 = y0;
    if (x1 > dirty_.x1) dirty_.x1 = x1;
    if (y1 > dirty_.y1) dirty_.y1 = y1;
  }
  void paintCell(int cellX, int cellY, std::span<const std::uint8_t> glyph, std::uint8_t colour);
  void updatePalette();

  int mode_ = 2;
  int width_ = 0;
  int height_ = 0;
  int colourBits_ = 4;
  int colourMask_ = 15;
  int textColumns_ = 80;
  int cellHeight_ = 8;
  int cursorColumn_ = 0;
  int cursorLine_ = 0;
  int background_ = 0;
  int paletteSelect_ = 1;
  std::vector<std::uint8_t> pixels_;
  std::array<Rgb, 16> rgb_{};
  std::uint64_t changes_ = 0;
  DirtyRect dirty_{};
  DisplayObserver* observer_ = nullptr;
};

}  // namespace rl::adapter
