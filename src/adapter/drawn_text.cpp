/*
 * Keeps one record per cell position in a hash map and stamps each with a running number, from
 * which the drawing order is sorted back when a reader or the trimming step needs it.
 */
#include "adapter/drawn_text.h"

#include <algorithm>

namespace rl::adapter {

void DrawnText::note(int x, int topRow, int height, unsigned char code, std::uint8_t colour) {
  entries_[keyOf(x, topRow)] = DrawnCharacter{x, topRow, height, code, colour, next_++};
  if (entries_.size() > kMaxEntries) dropOldestHalf();
}

void DrawnText::clear() {
  entries_.clear();
}

std::vector<DrawnCharacter> DrawnText::inDrawingOrder() const {
  std::vector<DrawnCharacter> all;
  all.reserve(entries_.size());
  for (const auto& [key, c] : entries_) all.push_back(c);
  std::sort(all.begin(), all.end(),
            [](const DrawnCharacter& a, const DrawnCharacter& b) { return a.order < b.order; });
  return all;
}

void DrawnText::dropOldestHalf() {
  const std::vector<DrawnCharacter> all = inDrawingOrder();
  // At 65537 entries the cut is the order of all[32768], so the 32768 oldest go and 32769 stay.
  const std::uint64_t keepFrom = all[all.size() / 2].order;
  std::erase_if(entries_, [&](const auto& entry) { return entry.second.order < keepFrom; });
}

}  // namespace rl::adapter
