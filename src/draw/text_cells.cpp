/*
 * Keeps the last character drawn at each cell position of the current picture. Markers and text
 * both end in note, which finds the cell's top row, stamps the entry with a running number and
 * trims the map past its limit. Cell positions are worked out from the picture stored last.
 */
#include "draw/text_cells.h"

#include <algorithm>

namespace rl::draw {

void TextCells::picture(const Picture& p) {
  picture_ = p;
  entries_.clear();
}

void TextCells::markers(const Markers& m) {
  // Tested before the cast, which would otherwise turn 321 into 65, a letter.
  if (m.code < 0 || m.code > 126) return;
  for (const Place& p : m.at)
    note(markerCell(picture_, p.pixel), static_cast<unsigned char>(m.code), m.colour);
}

void TextCells::text(const Text& t) {
  for (std::size_t j = 0; j < t.characters.size(); ++j)
    note(textCell(picture_, t, j), static_cast<unsigned char>(t.characters[j]), t.colour);
}

void TextCells::note(Pixel lowerLeft, unsigned char code, std::int16_t colour) {
  if (picture_.width == 0) return;
  // y rises from the bottom while rows count down from the top: with topPixelRow 199, y 0 and
  // cellHeight 8 the cell starts at row 192.
  const int topRow = picture_.topPixelRow - lowerLeft.y - (picture_.cellHeight - 1);
  entries_[keyOf(lowerLeft.x, topRow)] =
      DrawnCharacter{lowerLeft.x, topRow, picture_.cellHeight, code, colour, next_++};
  if (entries_.size() > kMaxEntries) dropOldestHalf();
}

std::vector<DrawnCharacter> TextCells::inDrawingOrder() const {
  std::vector<DrawnCharacter> all;
  all.reserve(entries_.size());
  for (const auto& [key, c] : entries_) all.push_back(c);
  std::sort(all.begin(), all.end(),
            [](const DrawnCharacter& a, const DrawnCharacter& b) { return a.order < b.order; });
  return all;
}

void TextCells::dropOldestHalf() {
  const std::vector<DrawnCharacter> all = inDrawingOrder();
  // Order numbers are distinct, so 65537 entries lose the 32768 oldest and keep 32769.
  const std::uint64_t keepFrom = all[all.size() / 2].order;
  std::erase_if(entries_, [&](const auto& entry) { return entry.second.order < keepFrom; });
}

}  // namespace rl::draw
