// The characters drawn on the graphics screen, kept beside its pixels: where
// each one's cell lies, which character and in which colour. It changes no
// pixel; it lets a presenter whose picture is too coarse for the glyphs
// (half-block characters) show the text as real characters instead.
//
// One entry per cell position: a character drawn where another was drawn
// before replaces it and counts as drawn last. Entries stay until the mode
// changes; whether a character is still seen is for the reader to judge
// from the pixels (a later cell may have covered it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rl::adapter {

struct DrawnCharacter {
  int x = 0;       // left pixel column of the cell
  int topRow = 0;  // top pixel row of the cell (rows from the top)
  int height = 8;  // cell height in pixels (8 or 14); the width is 8
  unsigned char code = ' ';
  std::uint8_t colour = 0;  // masked to the mode's bits
  std::uint64_t order = 0;  // grows with every character drawn
  bool operator==(const DrawnCharacter&) const = default;
};

class DrawnText {
 public:
  // Keeps at most this many positions; past it the oldest half is dropped
  // (a very long run of extended sweeps only loses its earliest markers).
  static constexpr std::size_t kMaxEntries = 1 << 16;

  void note(int x, int topRow, int height, unsigned char code, std::uint8_t colour);
  void clear();
  // Every entry, in the order drawn.
  std::vector<DrawnCharacter> inDrawingOrder() const;
  std::size_t size() const { return entries_.size(); }

 private:
  static std::uint64_t keyOf(int x, int topRow) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(topRow);
  }
  void dropOldestHalf();

  std::unordered_map<std::uint64_t, DrawnCharacter> entries_;
  std::uint64_t next_ = 0;
};

}  // namespace rl::adapter
