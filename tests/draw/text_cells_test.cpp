/*
 * Checks how text and character markers become single characters, each with a top-left pixel, cell
 * height, code and colour. Each case first gives a picture, since its cell size and top row turn
 * y-up pixels into rows counted from the top. It then adds text or markers and reads the result
 * through inDrawingOrder() or size(). The later cases cover replacement, the entry limit and
 * resetting.
 */
#include "draw/text_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace rl::draw {
namespace {

constexpr Picture kEga{16, 640, 350, 8, 14, 349};

Text plain(std::string_view characters, Pixel at, std::int16_t direction, std::int16_t colour) {
  return {characters, {at, {}}, direction, colour, TextKind::Plain, Part::Unnamed};
}

// Cells are counted from the screen's top: the lower-left y 100 of top
// row 349 is row 249, the cell's top row 236.
TEST(TextCells, EachCharacterOfATextGoesToItsCellInItsDirection) {
  TextCells cells;
  cells.picture(kEga);
  cells.text(plain("AB", {100, 100}, 0, 21));
  cells.text(plain("CD", {200, 100}, 1, 5));
  // Direction 0 steps right by the cell width (100 to 108), 1 steps up by the cell height (row 236
  // to 222) and -3 steps down by it (236 to 250).
  cells.text(plain("EF", {300, 100}, -3, 5));
  const auto drawn = cells.inDrawingOrder();
  ASSERT_EQ(drawn.size(), 6u);
  // The order values are copied from the result itself, so the comparison fixes the sequence of
  // the characters but not the numbers behind it.
  const std::array<DrawnCharacter, 6> want = {{{100, 236, 14, 'A', 21, drawn[0].order},
                                               {108, 236, 14, 'B', 21, drawn[1].order},
                                               {200, 236, 14, 'C', 5, drawn[2].order},
                                               {200, 222, 14, 'D', 5, drawn[3].order},
                                               {300, 236, 14, 'E', 5, drawn[4].order},
                                               {300, 250, 14, 'F', 5, drawn[5].order}}};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(drawn[i], want[i]) << i;
}

TEST(TextCells, CharacterMarkersAreCentredOnTheirPointsAndPlusesAreNoText) {
  TextCells cells;
  cells.picture({6, 640, 200, 8, 8, 199});
  // The second point sits at the lowest 16-bit value, so taking off half a cell, 4, would wrap
  // round to 32764 if it were not clamped.
  const std::array<Place, 2> at{{{{100, 50}, World{1.0f, 2.0f}}, {{-32768, 50}, {}}}};
  cells.markers({'*', 1, Part::ClosedLoopPole, at});
  cells.markers({kPlus, 1, Part::Unnamed, at});
  const auto drawn = cells.inDrawingOrder();
  ASSERT_EQ(drawn.size(), 2u);
  // Left 100 - 4, bottom 50 - 4 = 46: top row 199 - 46 - 7 = 146.
  EXPECT_EQ(drawn[0], (DrawnCharacter{96, 146, 8, '*', 1, drawn[0].order}));
  EXPECT_EQ(drawn[1].x, -32768) << "saturated, not wrapped";
}

TEST(TextCells, ALaterCharacterInTheSameCellReplacesTheEarlierAndCountsAsLast) {
  TextCells cells;
  cells.picture(kEga);
  cells.text(plain("A", {10, 20}, 0, 7));
  cells.text(plain("B", {18, 20}, 0, 7));
  // Same position as "A", so it takes that entry over but moves behind "B" in the drawing order.
  cells.text(plain("C", {10, 20}, 0, 4));
  const std::vector<DrawnCharacter> all = cells.inDrawingOrder();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].code, 'B');
  EXPECT_EQ(all[1].code, 'C');
  EXPECT_EQ(all[1].colour, 4);
  EXPECT_EQ(all[1].x, 10);
}

TEST(TextCells, PastTheLimitTheOldestHalfGoes) {
  TextCells cells;
  cells.picture(kEga);
  const int n = static_cast<int>(TextCells::kMaxEntries) + 1;
  for (int i = 0; i < n; ++i) {
    // Walks the pixels row by row, so no two markers share a point: i = 641 gives (1,1).
    const Place at{{static_cast<std::int16_t>(i % 640), static_cast<std::int16_t>(i / 640)}, {}};
    cells.markers({'*', 1, Part::Unnamed, std::span(&at, 1)});
  }
  EXPECT_LE(cells.size(), TextCells::kMaxEntries);
  EXPECT_EQ(cells.inDrawingOrder().back().x, (n - 1) % 640 - 4) << "the last marker kept";
}

TEST(TextCells, APictureWithoutPixelsKeepsNoneAndANewPictureForgetsTheLast) {
  TextCells cells;
  cells.picture({2, 0, 0, 8, 8, 199});
  cells.text(plain("X", {0, 0}, 0, 7));
  EXPECT_EQ(cells.size(), 0u) << "text mode";
  cells.picture(kEga);
  cells.text(plain("X", {0, 0}, 0, 7));
  EXPECT_EQ(cells.size(), 1u);
  // Even an identical picture empties the cells.
  cells.picture(kEga);
  EXPECT_EQ(cells.size(), 0u);
}

}  // namespace
}  // namespace rl::draw
