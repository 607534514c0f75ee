#include "terminal/text_overlay.h"

#include <gtest/gtest.h>

#include "adapter/font.h"

namespace rl::host {
namespace {

constexpr draw::Picture kEga{16, 640, 350, 8, 14, 349};

// Paints the glyph as the emulated display does and hands it to the text
// back-end as the plotting layer does, the cell's top row at topRow.
void draw(adapter::DisplayAdapter& display, draw::TextCells& cells, int x, int topRow, char c,
          int colour) {
  display.writeGlyph(x, topRow, adapter::glyph8x14(static_cast<unsigned char>(c)), colour);
  const draw::Pixel lowerLeft{static_cast<std::int16_t>(x),
                              static_cast<std::int16_t>(kEga.topPixelRow - topRow - 13)};
  cells.text({std::string_view(&c, 1), {lowerLeft, {}}, 0, static_cast<std::int16_t>(colour)});
}

// A screen in the 640x350 mode and its text back-end.
struct Screen {
  adapter::DisplayAdapter display;
  draw::TextCells cells;
  Screen() {
    display.setMode(adapter::VideoMode{16});
    cells.picture(kEga);
  }
  void put(int x, int topRow, char c, int colour) { draw(display, cells, x, topRow, c, colour); }
};

TEST(TextOverlay, ACharacterIsSeenUntilSomethingCoversItsInk) {
  Screen screen;
  adapter::DisplayAdapter& display = screen.display;
  screen.put(100, 100, 'X', 14);
  const draw::DrawnCharacter x = screen.cells.inDrawingOrder()[0];
  EXPECT_TRUE(stillSeen(display, x));
  display.writePixel(100, 99, 3);  // beside the cell: still seen
  EXPECT_TRUE(stillSeen(display, x));
  screen.put(103, 104, '*', 12);  // an opaque cell over part of it
  EXPECT_FALSE(stillSeen(display, x));
  screen.put(200, 100, ' ', 7);
  EXPECT_FALSE(stillSeen(display, screen.cells.inDrawingOrder().back())) << "no ink";
}

TEST(TextOverlay, LabelsKeepTogetherAtTheNearestCellsAndTheLastDrawnWins) {
  Screen screen;  // 640x350 on 80x24: 61 columns, 23 lines from column 9
  const HalfBlockLayout layout = halfBlockLayout(80, 24);
  ASSERT_EQ(layout.leftColumn, 9);
  ASSERT_EQ(layout.pictureWidth, 61);
  for (int k = 0; k < 4; ++k) screen.put(300 + 8 * k, 196, "-2.0"[k], 7);
  screen.put(0, 0, 'X', 14);
  screen.put(632, 336, '0', 10);
  screen.put(0, 0, 'B', 13);  // the same cell again: B replaces X
  const std::vector<OverlayCharacter> got = placeDrawnText(screen.display, screen.cells, layout);
  // "-2.0" centred on pixel 316 (column 30.1 of 61) starting at 28; its
  // middle row 203 of 350 is line 13 of 23.
  const std::vector<OverlayCharacter> want = {
      {9, 0, 'B', 13},      {9 + 28, 13, '-', 7}, {9 + 29, 13, '2', 7},
      {9 + 30, 13, '.', 7}, {9 + 31, 13, '0', 7}, {9 + 60, 22, '0', 10},
  };
  EXPECT_EQ(got, want);
}

TEST(TextOverlay, ACharacterShowsInTheColourTheScreenGaveIt) {
  // Colour 15 on the two-colour screen is stored as 1.
  adapter::DisplayAdapter display;
  display.setMode(adapter::VideoMode{6});
  draw::TextCells cells;
  cells.picture({6, 640, 200, 8, 8, 199});
  display.writeGlyph(320, 96, adapter::glyph8x8('X'), 15);
  cells.text({"X", {{320, 199 - 96 - 7}, {}}, 0, 15});
  ASSERT_TRUE(stillSeen(display, cells.inDrawingOrder()[0]));
  const std::vector<OverlayCharacter> got =
      placeDrawnText(display, cells, halfBlockLayout(80, 24));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].colour, 1);
}

TEST(TextOverlay, ALineIsWrittenInRunsInEachColourOnTheBackground) {
  adapter::DisplayAdapter display;
  display.setMode(adapter::VideoMode{16});
  const std::vector<OverlayCharacter> line = {{4, 2, '-', 7}, {5, 2, '2', 7}, {9, 2, 'X', 14}};
  EXPECT_EQ(renderOverlayLine(line, display.rgbPalette()),
            "\x1b[3;5H\x1b[48;2;0;0;0m\x1b[38;2;170;170;170m-2"
            "\x1b[3;10H\x1b[38;2;255;255;85mX\x1b[0m");
  EXPECT_EQ(renderOverlayLine({}, display.rgbPalette()), "");
}

}  // namespace
}  // namespace rl::host
