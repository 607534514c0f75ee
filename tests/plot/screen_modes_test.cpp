/*
 * These tests select a video mode, draw through the canvas or the plot layer, and read the result
 * back from the emulated display. Two row numberings meet here: drawing calls count rows upward
 * from the bottom, while display.pixel counts downward from the top. The rig's lit, at and blockIs
 * use the upward numbering, and lit lists pixels from the top row down and left to right within a
 * row. Expected pixel lists therefore depend on order as well as content.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plot/plot_rig.h"

namespace rl::testing {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The canvas and layer are built by hand because PlotRig takes a mode code, and this test needs
// the state before one is given.
TEST(ScreenMode, BeforeTheFirstCallTheTableIsEmptyAndMaxrowIs199) {
  adapter::DisplayAdapter display;
  RecordingReporter reporter;
  plot::DisplayCanvas screen(display);
  plot::PlotLayer plot(screen, reporter);
  EXPECT_FALSE(plot.tablesLoaded());
  EXPECT_EQ(plot::codeOf(plot.screenMode()), 0);
  EXPECT_EQ(plot.topPixelRow(), 199);
  for (const plot::ModeRow& row : plot.modeTable()) {
    EXPECT_EQ(row.width, 0);
    EXPECT_EQ(row.cellHeight, 0);
  }
}

// Expected results for one mode code. In the graphics rows topPixelRow is height - 1, as in 349
// for 350, except code 8, where both are 399.
struct ModeCase {
  std::int16_t code;
  std::int16_t topPixelRow;
  plot::ModeRow row;
  int screenWidth;  // what the emulated display shows, 0 for text
  int screenHeight;
};

class ScreenModeModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScreenModeModes, SetsMaxrowTheTableRowAndTheDisplayMode) {
  const ModeCase& m = GetParam();
  PlotRig rig(m.code);
  EXPECT_TRUE(rig.plot.tablesLoaded());
  EXPECT_EQ(plot::codeOf(rig.plot.screenMode()), m.code);
  EXPECT_EQ(rig.plot.topPixelRow(), m.topPixelRow);
  // Codes without a table row, such as 9, 17 or -1, are expected to give a row of zeros here and
  // to leave the top pixel row at 199.
  const plot::ModeRow row = rig.plot.currentRow();
  EXPECT_EQ(row.width, m.row.width);
  EXPECT_EQ(row.height, m.row.height);
  EXPECT_EQ(row.cellWidth, m.row.cellWidth);
  EXPECT_EQ(row.cellHeight, m.row.cellHeight);
  EXPECT_EQ(rig.display.width(), m.screenWidth);
  EXPECT_EQ(rig.display.height(), m.screenHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ScreenModeModes,
    ::testing::Values(
        ModeCase{1, 199, {0, 0, 8, 8}, 0, 0}, ModeCase{2, 199, {0, 0, 8, 8}, 0, 0},
        ModeCase{4, 199, {320, 200, 8, 8}, 320, 200}, ModeCase{5, 199, {320, 200, 8, 8}, 320, 200},
        ModeCase{6, 199, {640, 200, 8, 8}, 640, 200}, ModeCase{7, 349, {0, 0, 9, 14}, 0, 0},
        ModeCase{8, 399, {640, 399, 8, 16}, 0, 0}, ModeCase{9, 199, {0, 0, 0, 0}, 0, 0},
        ModeCase{12, 199, {0, 0, 0, 0}, 0, 0}, ModeCase{13, 199, {320, 200, 8, 8}, 320, 200},
        ModeCase{14, 199, {640, 200, 8, 8}, 640, 200},
        ModeCase{15, 349, {640, 350, 8, 14}, 640, 350},
        ModeCase{16, 349, {640, 350, 8, 14}, 640, 350}, ModeCase{0, 199, {0, 0, 0, 0}, 0, 0},
        ModeCase{17, 199, {0, 0, 0, 0}, 0, 0}, ModeCase{-1, 199, {0, 0, 0, 0}, 0, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
      // Test names may hold only letters, digits and underscores, so the sign is spelled out: -1
      // becomes Minus1 and 16 becomes Code16.
      const int code = info.param.code;
      return (code < 0 ? "Minus" : "Code") + std::to_string(code < 0 ? -code : code);
    });

TEST(ScreenMode, ALaterCallChangesMaxrowAndClearsTheScreen) {
  PlotRig rig(6);
  rig.screen.putDot(3, 3, 1);
  rig.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
  EXPECT_EQ(rig.plot.topPixelRow(), 349);
  EXPECT_EQ(rig.plot.currentRow().height, 350);
  // A second dot is drawn before the same mode is set again, so the blank check also covers
  // selecting the mode that is already active.
  rig.screen.putDot(3, 3, 1);
  rig.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
  EXPECT_TRUE(rig.blank());
}

TEST(Scrcolor, SetsTheBackgroundThenThePalette) {
  PlotRig rig(4);
  rig.plot.setScreenColours(1, 0);
  EXPECT_EQ(rig.display.background(), 1);
  EXPECT_EQ(rig.display.paletteSelect(), 0);
  rig.plot.setScreenColours(0, 1);
  EXPECT_EQ(rig.display.background(), 0);
  EXPECT_EQ(rig.display.paletteSelect(), 1);
}

// Mode 6 has 200 rows, so row y lands on display row 199 - y.
TEST(Putdot, CountsRowsUpwardFromTheBottomRow) {
  PlotRig rig(6);
  rig.screen.putDot(0, 0, 1);
  EXPECT_EQ(rig.display.pixel(0, 199), 1);
  rig.screen.putDot(1, 199, 1);
  EXPECT_EQ(rig.display.pixel(1, 0), 1);
  // The next four dots each lie just past one edge (row 200, column -1, column 640, row -1) and
  // must be dropped without wrapping to another row.
  rig.screen.putDot(2, 200, 1);
  rig.screen.putDot(-1, 5, 1);
  rig.screen.putDot(640, 5, 1);
  rig.screen.putDot(2, -1, 1);
  EXPECT_EQ(rig.lit(), (Pixels{{1, 199}, {0, 0}}));
}

TEST(Getdot, ReadsThePixelAndZeroOffTheScreen) {
  PlotRig rig(16);
  rig.screen.putDot(10, 20, 12);
  // Starting at -1 shows that the call writes the variable. The read at row 350, one above the top
  // row 349, must then replace the 12 with 0.
  std::int16_t colour = -1;
  rig.screen.getDot(10, 20, colour);
  EXPECT_EQ(colour, 12);
  rig.screen.getDot(10, 350, colour);
  EXPECT_EQ(colour, 0);
  rig.screen.getDot(-3, 20, colour);
  EXPECT_EQ(colour, 0);
}

// The slope is 2/5, so columns 0 to 5 have heights 0, 0.4, 0.8, 1.2, 1.6 and 2, which round to
// rows 0, 0, 1, 1, 2 and 2.
TEST(Drawline, FromOriginToFiveTwoLandsOnTheBottomRowsInModeSix) {
  PlotRig rig(6);
  rig.plot.drawLine(0, 0, 5, 2, 1);
  EXPECT_EQ(rig.display.pixel(0, 199), 1);
  EXPECT_EQ(rig.lit(), (Pixels{{4, 2}, {5, 2}, {2, 1}, {3, 1}, {0, 0}, {1, 0}}));
}

TEST(Drawline, EqualEndsWriteOnePixel) {
  PlotRig rig(16);
  // The count is taken first so that changes made during set-up drop out of the difference.
  const auto before = rig.display.changeCount();
  rig.plot.drawLine(7, 9, 7, 9, 3);
  EXPECT_EQ(rig.display.changeCount() - before, 1u);
  EXPECT_EQ(rig.lit(), (Pixels{{7, 9}}));
}

// Mode 4 stores two bits a pixel, so colour 7 becomes 7 & 3 = 3.
TEST(Drawline, MasksTheColourToTheModesBits) {
  PlotRig rig(4);
  rig.plot.drawLine(0, 0, 0, 0, 7);
  EXPECT_EQ(rig.at(0, 0), 3);
}

TEST(Drawline, ALineFarOffBothEndsDrawsItsOnScreenPart) {
  PlotRig rig(16);
  // The ends are the extremes of a 16-bit integer. Their distance, 65535, does not fit in that
  // type, so the line arithmetic has to be wider.
  rig.plot.drawLine(-32768, 100, 32767, 100, 2);
  EXPECT_TRUE(rig.blockIs(0, 100, 640, 1, 2));
  EXPECT_EQ(rig.lit().size(), 640u);
}

// Pixel k (from 0) of a dashed line along the bottom row is written.
std::vector<int> dashedColumns(std::int16_t n, std::int16_t length) {
  PlotRig rig(16);
  // Both ends belong to the line, so a length of 12 ends at column 11.
  rig.plot.drawDashedLine(n, 0, 0, static_cast<std::int16_t>(length - 1), 0, 5);
  std::vector<int> out;
  for (const auto& [x, y] : rig.lit()) out.push_back(x);
  return out;
}

// With length n, pixel k is written when k mod (n + 1) < n - 1. For n = 3 that is two pixels out
// of every four.
TEST(Dashline, LengthThreeWritesTwoAndSkipsTwo) {
  EXPECT_EQ(dashedColumns(3, 12), (std::vector<int>{0, 1, 4, 5, 8, 9}));
}

TEST(Dashline, LengthTwoWritesOneAndSkipsTwo) {
  EXPECT_EQ(dashedColumns(2, 8), (std::vector<int>{0, 3, 6}));
}

TEST(Dashline, LengthOneOrLessWritesNothing) {
  EXPECT_TRUE(dashedColumns(1, 12).empty());
  EXPECT_TRUE(dashedColumns(0, 12).empty());
  EXPECT_TRUE(dashedColumns(-4, 12).empty());
}

TEST(Dashline, KeepsThePatternOfTheWholeLineWhenItStartsOffTheScreen) {
  PlotRig rig(16);
  // Starting 10 pixels left of the screen: pixel k sits at column k - 10.
  rig.plot.drawDashedLine(4, -10, 0, 20, 0, 5);
  // The line holds pixels k = 0 to 30. The last one starts a new period, since 30 mod 5 = 0, so
  // column 20 is lit.
  std::vector<int> columns;
  for (const auto& [x, y] : rig.lit()) columns.push_back(x);
  // Written when k mod 5 < 3: k = 10, 11, 12, 15, 16, 17, 20 ...
  EXPECT_EQ(columns, (std::vector<int>{0, 1, 2, 5, 6, 7, 10, 11, 12, 15, 16, 17, 20}));
}

TEST(Setcursor, CountsTextLinesUpwardFromTheBottomLine) {
  PlotRig rig(16);
  rig.screen.setCursor(5, 0);
  EXPECT_EQ(rig.display.cursorColumn(), 5);
  EXPECT_EQ(rig.display.cursorLine(), 24);
  rig.screen.setCursor(79, 24);
  EXPECT_EQ(rig.display.cursorLine(), 0);
}

TEST(WriteCells, PaintsWholeCellsFromTheCursorWhichStaysPut) {
  PlotRig rig(16);
  // Five cells of 8 by 14 pixels are filled first. Writing three from column 1 covers x = 8 to 31,
  // and the cells on either side must keep colour 9.
  rig.fill(0, 0, 40, 14, 9);
  rig.screen.setCursor(1, 0);
  rig.screen.writeCells('A', 4, 3);
  EXPECT_TRUE(rig.blockIs(0, 0, 8, 14, 9));
  EXPECT_TRUE(rig.cellShows(8, 0, 'A', 4));
  EXPECT_TRUE(rig.cellShows(16, 0, 'A', 4));
  EXPECT_TRUE(rig.cellShows(24, 0, 'A', 4));
  EXPECT_TRUE(rig.blockIs(32, 0, 8, 14, 9));
  EXPECT_EQ(rig.display.cursorColumn(), 1);
}

}  // namespace
}  // namespace rl::testing
