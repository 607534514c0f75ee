// What the plotting layer draws, told as it draws it: lines, markers,
// characters and dots in the layer's own pixel positions (x from the left,
// y upwards from the bottom row) with their colour numbers, and each new
// screen. A back-end that draws the plot in another form (a vector picture)
// listens here; the pixels on the display are the same with or without a
// listener.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace rl::plot {

// A line from (x1, y1) to (x2, y2), both ends drawn; dash 0 is solid, n > 1
// the layer's dashes of n (n - 1 pixels drawn, 2 left out).
struct DrawnLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0;
  int dash = 0;
};

// A character whose cell has its lower-left corner at (x, y).
struct DrawnCharacter {
  int x = 0, y = 0;
  unsigned char character = ' ';
  int colour = 0;
};

// A five-pixel plus centred on (x, y), or (plus false) one pixel.
struct DrawnDot {
  int x = 0, y = 0;
  int colour = 0;
  bool plus = false;
};

// The screen a pass draws on: its size in pixels, the row the layer's y = 0
// is counted from, and the size of a character cell.
struct DrawnScreen {
  int width = 0, height = 0;
  int topPixelRow = 0;
  int cellWidth = 8, cellHeight = 8;
  bool graphics = false;
};

class DrawingTap {
 public:
  virtual ~DrawingTap() = default;
  // A new screen mode was set: the screen is clear.
  virtual void screenCleared(const DrawnScreen& screen) = 0;
  virtual void line(const DrawnLine& line) = 0;
  virtual void character(const DrawnCharacter& character) = 0;
  virtual void dot(const DrawnDot& dot) = 0;
};

// Everything drawn since the screen was last cleared, in order.
class DrawingRecord : public DrawingTap {
 public:
  using Item = std::variant<DrawnLine, DrawnCharacter, DrawnDot>;

  void screenCleared(const DrawnScreen& screen) override {
    screen_ = screen;
    items_.clear();
  }
  void line(const DrawnLine& line) override { items_.emplace_back(line); }
  void character(const DrawnCharacter& character) override { items_.emplace_back(character); }
  void dot(const DrawnDot& dot) override { items_.emplace_back(dot); }

  const DrawnScreen& screen() const { return screen_; }
  const std::vector<Item>& items() const { return items_; }

 private:
  DrawnScreen screen_;
  std::vector<Item> items_;
};

}  // namespace rl::plot
