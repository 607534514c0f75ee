#include "terminal/text_overlay.h"

#include <gtest/gtest.h>

#include "adapter/font.h"

namespace rl::host {
namespace {

// Paints the glyph as the plotting layer does and notes it.
void draw(adapter::DisplayAdapter& display, int x, int topRow, char c, int colour) {
  display.writeGlyph(x, topRow, adapter::glyph8x14(static_cast<unsigned char>(c)), colour);
  display.noteText(x, topRow, static_cast<unsigned char>(c), colour);
}

TEST(TextOverlay, ACharacterIsSeenUntilSomethingCoversItsInk) {
  adapter::DisplayAdapter display;
  display.keepDrawnText(true);
  display.setMode(adapter::VideoMode{16});
  draw(display, 100, 100, 'X', 14);
  const adapter::DrawnCharacter x = display.drawnText().inDrawingOrder()[0];
  EXPECT_TRUE(stillSeen(display, x));
  display.writePixel(100, 99, 3);  // beside the cell: still seen
  EXPECT_TRUE(stillSeen(display, x));
  draw(display, 103, 104, '*', 12);  // an opaque cell over part of it
  EXPECT_FALSE(stillSeen(display, x));
  display.writeGlyph(200, 100, adapter::glyph8x14(' '), 7);
  display.noteText(200, 100, ' ', 7);
  EXPECT_FALSE(stillSeen(display, display.drawnText().inDrawingOrder().back())) << "no ink";
}

TEST(TextOverlay, LabelsKeepTogetherAtTheNearestCellsAndTheLastDrawnWins) {
  adapter::DisplayAdapter display;
  display.keepDrawnText(true);
  display.setMode(adapter::VideoMode{16});  // 640x350 on 80x24: 61 columns, 23 lines from column 9
  const HalfBlockLayout layout = halfBlockLayout(80, 24);
  ASSERT_EQ(layout.leftColumn, 9);
  ASSERT_EQ(layout.pictureWidth, 61);
  for (int k = 0; k < 4; ++k) draw(display, 300 + 8 * k, 196, "-2.0"[k], 7);
  draw(display, 0, 0, 'X', 14);
  draw(display, 632, 336, '0', 10);
  draw(display, 0, 0, 'B', 13);  // the same cell again: B replaces X
  const std::vector<OverlayCharacter> got = placeDrawnText(display, layout);
  // "-2.0" centred on pixel 316 (column 30.1 of 61) starting at 28; its
  // middle row 203 of 350 is line 13 of 23.
  const std::vector<OverlayCharacter> want = {
      {9, 0, 'B', 13},      {9 + 28, 13, '-', 7}, {9 + 29, 13, '2', 7},
      {9 + 30, 13, '.', 7}, {9 + 31, 13, '0', 7}, {9 + 60, 22, '0', 10},
  };
  EXPECT_EQ(got, want);
}

TEST(TextOverlay, ALineIsWrittenInRunsInEachColourOnTheBackground) {
  adapter::DisplayAdapter display;
  display.keepDrawnText(true);
  display.setMode(adapter::VideoMode{16});
  const std::vector<OverlayCharacter> line = {{4, 2, '-', 7}, {5, 2, '2', 7}, {9, 2, 'X', 14}};
  EXPECT_EQ(renderOverlayLine(line, display.rgbPalette()),
            "\x1b[3;5H\x1b[48;2;0;0;0m\x1b[38;2;170;170;170m-2"
            "\x1b[3;10H\x1b[38;2;255;255;85mX\x1b[0m");
  EXPECT_EQ(renderOverlayLine({}, display.rgbPalette()), "");
}

}  // namespace
}  // namespace rl::host
