#include "terminal/picture_fit.h"

#include <gtest/gtest.h>

namespace rl::host {
namespace {

TEST(PictureFit, TheLargest4To3PictureAboveTheBottomLineWithinTheLargestGraphic) {
  struct Case {
    const char* what;
    CellGeometry cells;
    int maxWidth, maxHeight, step;
    PicturePlace want;
  };
  const Case cases[] = {
      // xterm as a VT340, 6x13 cells, largest graphic 1000x1000: at 80 and
      // at 120 columns the 23 lines above the last are the limit.
      {"vt340 80x24", {80, 24, 6, 13}, 1000, 1000, 6, {7, 0, 66, 23, 392, 294}},
      {"vt340 120x24", {120, 24, 6, 13}, 1000, 1000, 6, {27, 0, 66, 23, 392, 294}},
      // 100 columns of 10x20 cells: the graphic's 1000 pixels cut the width.
      {"wide 100x40", {100, 40, 10, 20}, 1000, 800, 6, {0, 0, 100, 38, 1000, 750}},
      {"low graphic", {100, 40, 10, 20}, 1000, 600, 6, {10, 4, 80, 30, 800, 600}},
      {"no limit", {100, 40, 10, 20}, 0, 0, 1, {0, 0, 100, 38, 1000, 750}},
      {"tall cells", {80, 24, 10, 20}, 0, 0, 1, {9, 0, 62, 23, 613, 460}},
      {"one line", {10, 1, 8, 16}, 0, 0, 6, {4, 0, 2, 1, 16, 12}},
      // One band of six rows, no wider than the one column.
      {"one column", {1, 24, 6, 13}, 0, 0, 6, {0, 11, 1, 1, 6, 6}},
      {"nonsense", {0, 0, 0, 0}, -5, -5, 0, {0, 0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturePlace p = fitPicture(c.cells, c.maxWidth, c.maxHeight, c.step);
    EXPECT_EQ(p.height % std::max(1, c.step), 0);
    EXPECT_LE(p.lines, std::max(1, c.cells.lines - 1));
    EXPECT_LE(p.width, std::max(1, c.cells.columns) * std::max(1, c.cells.cellWidth));
    if (c.maxWidth > 0) {
      EXPECT_LE(p.width, c.maxWidth);
    }
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
    EXPECT_EQ(p.columns, c.want.columns);
    EXPECT_EQ(p.lines, c.want.lines);
    EXPECT_EQ(p.column, c.want.column);
    EXPECT_EQ(p.line, c.want.line);
  }
}

// Whatever the terminal claims, the picture stays within the largest side
// and the largest number of pixels, and as large as they allow.
TEST(PictureFit, NoClaimOfTheTerminalMakesThePictureLargerThanTheLimits) {
  struct Case {
    const char* what;
    CellGeometry cells;
    int maxWidth, maxHeight;
  } cases[] = {
      {"cells of a million pixels", {80, 24, 1048576, 1048576}, 1048576, 1048576},
      {"1000x1000 cells of 100x200", {1000, 1000, 100, 200}, 0, 0},
      {"the largest window", {65535, 65535, 65535, 65535}, 0, 0},
      {"a wide graphic", {65535, 65535, 65535, 65535}, 1 << 30, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturePlace p = fitPicture(c.cells, c.maxWidth, c.maxHeight, 6);
    EXPECT_LE(p.width, kLargestPictureSide);
    EXPECT_LE(p.height, kLargestPictureSide);
    EXPECT_LE(static_cast<long long>(p.width) * p.height, kLargestPicturePixels);
    EXPECT_EQ(p.height % 6, 0);
    if (c.maxHeight == 0) {
      EXPECT_GE(static_cast<long long>(p.width) * p.height, kLargestPicturePixels * 99 / 100);
    }
  }
  EXPECT_EQ(tallestPicture(), 2508);
  EXPECT_EQ(tallestPicture(12), 3);
  EXPECT_EQ(tallestPicture(0), 1);
}

TEST(PictureFit, CellSizeComesFromTheAnswersFirst) {
  TerminalAnswers a;
  EXPECT_EQ(cellGeometry(-1, a).cellWidth, 10);
  EXPECT_EQ(cellGeometry(-1, a).cellHeight, 20);
  a.areaWidth = 480;
  a.areaHeight = 312;
  EXPECT_EQ(cellGeometry(-1, a).cellWidth, 6);
  EXPECT_EQ(cellGeometry(-1, a).cellHeight, 13);
  a.cellWidth = 9;
  a.cellHeight = 18;
  EXPECT_EQ(cellGeometry(-1, a).cellWidth, 9);
  EXPECT_EQ(cellGeometry(-1, a).cellHeight, 18);
  EXPECT_EQ(cellGeometry(-1, a).columns, 80);
  EXPECT_EQ(cellGeometry(-1, a).lines, 24);
}

// A picture with room to grow is a whole multiple of the screen's width;
// one that must shrink takes all the room it has.
TEST(PictureFit, AGrownPictureIsAWholeMultipleOfTheScreen) {
  struct Case {
    int columns, lines, maxWidth, maxHeight, width, height;
  };
  const Case cases[] = {
      {132, 43, 792, 559, 640, 480},  // 728 would fit: 1x
      {250, 80, 0, 0, 1280, 960},     // 2000 wide, 1027 high: 2x
      {80, 24, 480, 312, 399, 299},   // shrinks: the room (398.7 wide)
      {100, 30, 600, 390, 503, 377},  // 502.7 wide
  };
  for (const Case& c : cases) {
    const PicturePlace p = fitPicture({c.columns, c.lines, 6, 13}, c.maxWidth, c.maxHeight, 1, 640);
    EXPECT_EQ(p.width, c.width) << c.columns << "x" << c.lines;
    EXPECT_EQ(p.height, c.height) << c.columns << "x" << c.lines;
  }
}

}  // namespace
}  // namespace rl::host
