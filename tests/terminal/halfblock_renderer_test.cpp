/*
 * Checks how a screen of palette indices becomes terminal text. The layout fits a picture into the
 * cells, the resampler brings the screen to that size, and the line renderers turn its rows into
 * coloured characters: two pixel rows to a half-block line, four dot rows to a dot line. Small
 * pictures are compared byte for byte, so the order of the escape codes and their absence where
 * nothing changes count too.
 */
#include "terminal/halfblock_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::host {
namespace {

const std::vector<adapter::Rgb> kBlackWhite = {{0, 0, 0}, {255, 255, 255}};
// U+2580, the upper half block: the foreground paints the top of the cell and the background the
// bottom, so one character shows two pixels.
const std::string kBlock = "\xe2\x96\x80";
const std::string kFgWhite = "\x1b[38;2;255;255;255m";
const std::string kFgBlack = "\x1b[38;2;0;0;0m";
const std::string kBgWhite = "\x1b[48;2;255;255;255m";
const std::string kBgBlack = "\x1b[48;2;0;0;0m";

Picture picture(int w, int h, std::vector<std::uint8_t> index) {
  return Picture{w, h, std::move(index)};
}

// However many cells the terminal claims, the picture stays within its limit.
TEST(HalfBlockLayout, NoTerminalSizeMakesThePictureLargerThanItsLimit) {
  for (int cells : {1000, 4000, 65535}) {
    const HalfBlockLayout l = halfBlockLayout(cells, cells);
    EXPECT_LE(static_cast<long long>(l.pictureWidth) * l.pictureHeight, kLargestHalfBlockPixels);
    EXPECT_EQ(l.pictureHeight % 2, 0);
    EXPECT_GE(l.pictureWidth, 1000);
  }
  // One of the 24 lines stays free, so 23 lines give 46 pixel rows, and 46 * 4 / 3 rounded down is
  // 61.
  const HalfBlockLayout usual = halfBlockLayout(80, 24);
  EXPECT_EQ(usual.pictureWidth, 61);
  EXPECT_EQ(usual.pictureHeight, 46);
}

TEST(HalfBlockLine, UpperPixelIsForegroundLowerPixelIsBackground) {
  Picture p = picture(2, 2, {1, 0, 0, 1});
  // The last two arguments are the terminal line and column counted from 0, while the cursor code
  // counts from 1: 2 and 4 become 3;5. Both colours swap in the second cell, so both are sent
  // again, foreground first.
  EXPECT_EQ(renderHalfBlockLine(p, kBlackWhite, 0, 2, 4),
            "\x1b[3;5H" + kFgWhite + kBgBlack + kBlock + kFgBlack + kBgWhite + kBlock + "\x1b[0m");
}

TEST(HalfBlockLine, ColoursAreSentOnlyWhereTheyChange) {
  Picture p = picture(3, 2, {1, 1, 1, 0, 0, 0});
  EXPECT_EQ(renderHalfBlockLine(p, kBlackWhite, 0, 0, 0),
            "\x1b[1;1H" + kFgWhite + kBgBlack + kBlock + kBlock + kBlock + "\x1b[0m");
}

TEST(HalfBlockLine, MissingLowerRowOfAnOddPictureShowsTheBackground) {
  Picture p = picture(1, 3, {0, 0, 1});
  EXPECT_EQ(renderHalfBlockLine(p, kBlackWhite, 1, 0, 0),
            "\x1b[1;1H" + kFgWhite + kBgBlack + kBlock + "\x1b[0m");
}

TEST(HalfBlockLine, SameLineComparesBothPixelRows) {
  Picture a = picture(2, 4, {0, 0, 0, 0, 1, 0, 0, 0});
  Picture b = picture(2, 4, {0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_TRUE(sameHalfBlockLine(a, b, 0));
  EXPECT_FALSE(sameHalfBlockLine(a, b, 1));
}

const std::vector<adapter::Rgb> kGreyYellow = {{0, 0, 0}, {170, 170, 170}, {255, 255, 85}};
const std::string kFgFaintGrey = "\x1b[38;2;113;113;113m";
const std::string kFgYellow = "\x1b[38;2;255;255;85m";

// One cell of dots (2 across, 4 down, row by row) and the braille
// character it shows.
struct DotCell {
  std::vector<std::uint8_t> dots;
  const char* glyph;
  const char* what;
};

TEST(DotLine, ThinLinesAreBrailleDotsInTheirColour) {
  const DotCell cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 0}, "\xe2\xa0\x81", "upper left dot"},
      {{0, 1, 0, 0, 0, 0, 0, 0}, "\xe2\xa0\x88", "upper right dot"},
      {{0, 0, 0, 0, 0, 0, 1, 0}, "\xe2\xa1\x80", "lower left dot"},
      {{0, 0, 0, 0, 0, 0, 0, 1}, "\xe2\xa2\x80", "lower right dot"},
      {{1, 0, 1, 0, 1, 0, 1, 0}, "\xe2\xa1\x87", "a column line: the left dots"},
      {{0, 0, 0, 0, 1, 1, 0, 0}, "\xe2\xa0\xa4", "a row line: the third row"},
  };
  for (const DotCell& c : cases) {
    Picture p = picture(2, 4, c.dots);
    EXPECT_EQ(renderDotLine(p, kBlackWhite, 0, 0, 0, 0),
              "\x1b[1;1H" + kFgWhite + kBgBlack + c.glyph + "\x1b[0m")
        << c.what;
  }
}

TEST(DotLine, EmptyCellsAreBlankAndAreasAreHalfBlocks) {
  Picture p = picture(4, 4, {0, 0, 1, 1,  //
                             0, 0, 1, 1,  //
                             0, 0, 1, 1,  //
                             0, 0, 1, 1});
  // A cell with nothing lit becomes U+2800, the empty braille character, and needs no foreground
  // code. A cell with its eight dots lit becomes a half-block with the same colour in both halves.
  EXPECT_EQ(renderDotLine(p, kBlackWhite, 0, 0, 3, 0),
            "\x1b[4;1H" + kBgBlack + "\xe2\xa0\x80" + kFgWhite + kBgWhite + kBlock + "\x1b[0m");
}

// The locus crossing a grid line shows in its own full colour; the grid,
// the commonest colour, is faded towards the background.
TEST(DotLine, TheLocusShowsOverTheFadedGrid) {
  Picture p = picture(4, 4, {1, 0, 1, 0,  //
                             1, 0, 0, 0,  //
                             1, 0, 0, 0,  //
                             1, 2, 1, 0});
  const std::uint8_t faint = commonestLitColour(p);
  EXPECT_EQ(faint, 1);
  // A cell has one foreground, so the first cell drops its four grid dots and shows just the locus
  // dot, 0x80. The second has the grid's top left and bottom left dots, 0x01 + 0x40, and the
  // unchanged background is not sent again.
  EXPECT_EQ(renderDotLine(p, kGreyYellow, faint, 0, 0, 0),
            "\x1b[1;1H" + kFgYellow + kBgBlack + "\xe2\xa2\x80" + kFgFaintGrey +
                "\xe2\xa1\x81" + "\x1b[0m");
  EXPECT_EQ(commonestLitColour(picture(2, 1, {2, 2})), 0) << "a lone colour is never faded";
}

// A plot as the screen shows it: an 11 x 11 grid of one-pixel lines and a
// locus crossing it, at 80x24. As half-blocks every grid line filled half
// of each cell it passed; as dots no cell of it is a half-block, the grid is
// faint and the locus keeps its colour.
TEST(DotLine, AtEightyByTwentyFourTheGridIsNoLongerHalfCellBars) {
  const HalfBlockLayout l = halfBlockLayout(80, 24);
  std::vector<std::uint8_t> screen(640 * 350, 0);
  for (int k = 0; k < 11; ++k) {
    for (int x = 40; x < 600; ++x) screen[static_cast<std::size_t>((20 + 30 * k) * 640 + x)] = 1;
    for (int y = 20; y < 321; ++y) screen[static_cast<std::size_t>(y * 640 + 40 + 56 * k)] = 1;
  }
  for (int x = 40; x < 600; ++x)
    screen[static_cast<std::size_t>((20 + (x - 40) * 300 / 560) * 640 + x)] = 2;
  // A text line is two layout rows but four dot rows, so the 61x46 layout becomes 23 text lines,
  // or 122 dots across and 92 down.
  const Picture dots = resamplePicture(screen, 640, 350, kDotsAcross * l.pictureWidth,
                                       kDotsDown * (l.pictureHeight / 2));
  const std::uint8_t faint = commonestLitColour(dots);
  EXPECT_EQ(faint, 1);
  std::string all;
  for (int line = 0; line < l.pictureHeight / 2; ++line)
    all += renderDotLine(dots, kGreyYellow, faint, line, line, 0);
  EXPECT_EQ(all.find(kBlock), std::string::npos) << "no cell is a half-cell bar";
  EXPECT_NE(all.find(kFgFaintGrey), std::string::npos) << "the grid is faint";
  EXPECT_EQ(all.find("\x1b[38;2;170;170;170m"), std::string::npos) << "never in full grey";
  EXPECT_NE(all.find(kFgYellow), std::string::npos) << "the locus keeps its colour";
}

TEST(DotLine, SameLineComparesAllFourDotRows) {
  Picture a = picture(2, 8, std::vector<std::uint8_t>(16, 0));
  Picture b = a;
  b.index[7] = 1;  // row 3: still the first text line
  EXPECT_FALSE(sameDotLine(a, b, 0));
  EXPECT_TRUE(sameDotLine(a, b, 1));
}

struct Blocks {
  std::vector<std::uint8_t> pixels;  // 4x2: two 2x2 blocks, shrunk to 2x1
  std::vector<std::uint8_t> expected;
  const char* what;
};

// Rarity is counted over the whole source, not the block: in the third case 5 occurs once and 7
// seven times, so 5 takes the right block although 7 fills three of its four pixels. In the fourth
// case 2 and 3 occur four times each, so the count inside the block decides, 3 to 1.
TEST(Resample, ABlockShowsItsLitColourThatIsRarestOnTheScreen) {
  const Blocks cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, "all background"},
      {{0, 0, 0, 0, 0, 0, 0, 7}, {0, 7}, "one lit pixel wins over three background"},
      {{7, 7, 7, 7, 7, 7, 5, 7}, {7, 5}, "a rare marker wins over a common grid line"},
      {{2, 2, 3, 3, 2, 3, 3, 2}, {2, 3}, "equally common: the more frequent in the block"},
      {{5, 2, 0, 0, 0, 0, 0, 0}, {2, 0}, "a tie goes to the lower index"},
  };
  for (const Blocks& c : cases) {
    Picture p = resamplePicture(c.pixels, 4, 2, 2, 1);
    EXPECT_EQ(p.index, c.expected) << c.what;
  }
}

TEST(Resample, StretchingRepeatsEachPixel) {
  std::vector<std::uint8_t> source = {1, 2};
  Picture p = resamplePicture(source, 2, 1, 4, 2);
  EXPECT_EQ(p.index, (std::vector<std::uint8_t>{1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST(Resample, BadSizesGiveAnEmptyPicture) {
  std::vector<std::uint8_t> source = {1, 2};
  EXPECT_TRUE(resamplePicture(source, 2, 1, 0, 5).index.empty());
  EXPECT_TRUE(resamplePicture(source, 4, 4, 2, 2).index.empty());
}

// A 640x350 screen with one-pixel lines shrunk to the picture of a terminal.
class ThinLines : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ThinLines, OnePixelLinesSurviveShrinking) {
  auto [columns, lines] = GetParam();
  HalfBlockLayout l = halfBlockLayout(columns, lines);
  std::vector<std::uint8_t> screen(640 * 350, 0);
  for (int x = 0; x < 640; ++x) screen[static_cast<std::size_t>(173 * 640 + x)] = 3;
  for (int y = 0; y < 350; ++y) screen[static_cast<std::size_t>(y * 640 + 401)] = 12;
  Picture p = resamplePicture(screen, 640, 350, l.pictureWidth, l.pictureHeight);
  // Source positions are scaled and rounded down to find the target cell: at 80x24, 173 * 46 / 350
  // is 22 and 401 * 61 / 640 is 38.
  int row = 173 * l.pictureHeight / 350;
  int column = 401 * l.pictureWidth / 640;
  for (int x = 0; x < p.width; ++x) {
    // The cell where the lines cross holds both colours, so both loops leave it out.
    if (x != column) {
      EXPECT_EQ(p.at(x, row), 3) << "row line at x " << x;
    }
  }
  for (int y = 0; y < p.height; ++y) {
    if (y != row) {
      EXPECT_EQ(p.at(column, y), 12) << "column line at y " << y;
    }
  }
  EXPECT_EQ(p.at(0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(TerminalSizes, ThinLines,
                         ::testing::Values(std::pair{80, 24}, std::pair{200, 60},
                                           std::pair{40, 12}));

struct LayoutCase {
  int columns;
  int lines;
  HalfBlockLayout expected;
};

// 80x60 is limited by its width: 80 columns give 60 pixel rows, which is 30 text lines, and half
// of the 29 spare lines puts 14 above. 200x60 is limited by its height: 118 rows give 157 columns,
// and half of the 43 spare ones puts 21 on the left.
TEST(HalfBlockLayout, PictureIsFourToThreeAndKeepsTheBottomLineFree) {
  const LayoutCase cases[] = {
      {80, 24, {61, 46, 9, 0}},
      {200, 60, {157, 118, 21, 0}},
      {80, 60, {80, 60, 0, 14}},
      {1, 1, {1, 2, 0, 0}},
      {5, 3, {5, 4, 0, 0}},  // 3.75 high: 4, every line of the room
  };
  for (const LayoutCase& c : cases) {
    HalfBlockLayout l = halfBlockLayout(c.columns, c.lines);
    EXPECT_EQ(l.pictureWidth, c.expected.pictureWidth) << c.columns << "x" << c.lines;
    EXPECT_EQ(l.pictureHeight, c.expected.pictureHeight) << c.columns << "x" << c.lines;
    EXPECT_EQ(l.leftColumn, c.expected.leftColumn) << c.columns << "x" << c.lines;
    EXPECT_EQ(l.topLine, c.expected.topLine) << c.columns << "x" << c.lines;
  }
}

}  // namespace
}  // namespace rl::host
