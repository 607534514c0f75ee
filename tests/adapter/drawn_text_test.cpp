/*
 * Checks the record of characters drawn on a graphics screen, first by noting characters straight
 * into it and then through the display adapter that fills it. Through the adapter the order of
 * calls matters: keeping must be switched on and a graphics mode set before a character is
 * recorded, and a mode change or switching off empties the record.
 */
#include "adapter/drawn_text.h"

#include <gtest/gtest.h>

#include "adapter/display_adapter.h"

namespace rl::adapter {
namespace {

TEST(DrawnText, ALaterCharacterInTheSameCellReplacesTheEarlierAndCountsAsLast) {
  DrawnText text;
  text.note(10, 20, 14, 'A', 7);
  text.note(18, 20, 14, 'B', 7);
  // The cell at x 10, y 20 is already taken by 'A', so 'A' disappears and 'C' goes behind 'B'
  // rather than into the first place.
  text.note(10, 20, 14, 'C', 4);
  const std::vector<DrawnCharacter> all = text.inDrawingOrder();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].code, 'B');
  EXPECT_EQ(all[1].code, 'C');
  EXPECT_EQ(all[1].colour, 4);
  EXPECT_EQ(all[1].x, 10);
}

TEST(DrawnText, PastTheLimitTheOldestHalfGoes) {
  DrawnText text;
  const int n = static_cast<int>(DrawnText::kMaxEntries) + 1;
  // Each x is a different cell, so no note replaces another and the last one takes the count one
  // past the limit.
  for (int i = 0; i < n; ++i) text.note(i, 0, 8, '*', 1);
  EXPECT_LE(text.size(), DrawnText::kMaxEntries);
  EXPECT_EQ(text.inDrawingOrder().back().x, n - 1);
}

TEST(DrawnText, TheAdapterKeepsTextOnlyInGraphicsAndForgetsItAtAModeChange) {
  DisplayAdapter display;
  display.keepDrawnText(true);
  display.noteText(0, 0, 'X', 7);
  EXPECT_EQ(display.drawnText().size(), 0u) << "text mode";
  display.setMode(VideoMode{6});
  const std::uint64_t changes = display.changeCount();
  display.noteText(0, 0, 'X', 7);
  const auto all = display.drawnText().inDrawingOrder();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].colour, 1) << "masked to the mode's one bit";
  EXPECT_EQ(all[0].height, 8);
  EXPECT_EQ(display.changeCount(), changes) << "noting text is no change of the screen";
  display.setMode(VideoMode{16});
  EXPECT_EQ(display.drawnText().size(), 0u);
}

TEST(DrawnText, TheAdapterKeepsNoTextUntilAPresenterAsksAndForgetsItWhenToldToStop) {
  DisplayAdapter display;
  display.setMode(VideoMode{16});
  display.drawCharacter(0, 0, 'X', 7);
  EXPECT_EQ(display.drawnText().size(), 0u) << "nobody asked";
  display.keepDrawnText(true);
  display.drawCharacter(8, 0, 'Y', 7);
  EXPECT_EQ(display.drawnText().size(), 1u);
  display.keepDrawnText(false);
  EXPECT_EQ(display.drawnText().size(), 0u);
  display.drawCharacter(16, 0, 'Z', 7);
  EXPECT_EQ(display.drawnText().size(), 0u);
}

}  // namespace
}  // namespace rl::adapter
