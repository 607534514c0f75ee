// The terminal text back-end of the drawing description: the characters a
// picture shows (text and character markers), kept by the cell each was
// drawn in, which character and in which colour. It draws nothing; a
// presenter whose picture is too coarse for the glyphs (half-block
// characters) shows them as real characters over it.
//
// One entry per cell position: a character drawn where another was drawn
// before replaces it and counts as drawn last. Entries stay until the next
// picture; whether a character is still seen is for the reader to judge
// from the screen (a later drawing may have covered it). A picture without
// pixels (a text mode) keeps none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "draw/canvas.h"

namespace rl::draw {

struct DrawnCharacter {
  int x = 0;       // left pixel column of the cell
  int topRow = 0;  // top pixel row of the cell, rows counted from the screen's top
  int height = 8;  // cell height in pixels; the width is the picture's cellWidth
  unsigned char code = ' ';
  std::int16_t colour = 0;  // as drawn; the screen masks it to its mode's bits
  std::uint64_t order = 0;  // grows with every character drawn
  bool operator==(const DrawnCharacter&) const = default;
};

class TextCells final : public Canvas {
 public:
  // Keeps at most this many positions; past it the oldest half is dropped
  // (a very long run of extended sweeps only loses its earliest markers).
  static constexpr std::size_t kMaxEntries = 1 << 16;

  void picture(const Picture& p) override;
  void colours(const Colours&) override {}
  void frame(const Frame&) override {}
  void line(const Line&) override {}
  void markers(const Markers& m) override;
  void text(const Text& t) override;
  void clear(const Region&) override {}

  // Every entry, in the order drawn.
  std::vector<DrawnCharacter> inDrawingOrder() const;
  std::size_t size() const { return entries_.size(); }

 private:
  static std::uint64_t keyOf(int x, int topRow) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(topRow);
  }
  void note(Pixel lowerLeft, unsigned char code, std::int16_t colour);
  void dropOldestHalf();

  Picture picture_{};
  std::unordered_map<std::uint64_t, DrawnCharacter> entries_;
  std::uint64_t next_ = 0;
};

}  // namespace rl::draw
