// Where a full-resolution picture of the 4:3 screen goes on a terminal and
// how many pixels it has: the largest that fits the text cells above the
// bottom line (kept free so the terminal never scrolls the picture away)
// and the largest graphic the terminal takes, centred like the half-block
// picture.
#pragma once

#include "presenting/four_three.h"
#include "terminal/terminal_query.h"

namespace rl::host {

// The largest picture a terminal is sent, whatever it says of its cells
// and its largest graphic: no side above kLargestPictureSide pixels and no
// more than kLargestPicturePixels in all (a 4:3 picture of about 3344x2508,
// more than a 4K screen shows), so that neither the picture nor its
// encoding can take more memory than a few tens of megabytes.
inline constexpr long long kLargestPictureSide = 8192;
inline constexpr long long kLargestPicturePixels = 8LL << 20;

// The tallest 4:3 picture within both limits above, and within `pixels`
// pixels in all when that is smaller.
long long tallestPicture(long long pixels = kLargestPicturePixels);

// The largest 4:3 picture of that height: the box a budget of `pixels`
// gives a fit (its width times its height is within the budget).
PictureSize largestPicture(long long pixels = kLargestPicturePixels);

// The largest 4:3 picture within `box` whose height is a multiple of
// `heightStep` (one step, as wide as the box allows, when the box is lower)
// and which,
// when at least `screenWidth` wide (above 0), is a whole multiple of it.
PictureSize fitWithin(PictureSize box, int heightStep, int screenWidth);

struct CellGeometry {
  int columns = 80;
  int lines = 24;
  int cellWidth = 10;  // pixels
  int cellHeight = 20;
};

// The size of the terminal on `fd` (TIOCGWINSZ; 80x24 when it cannot
// tell) and its cell in pixels: as the terminal answered, else the text
// area it answered or the window size's pixels divided by the cells, else
// 10x20.
CellGeometry cellGeometry(int fd, const TerminalAnswers& answers);

struct PicturePlace {
  int column = 0;  // 0-based top-left cell
  int line = 0;
  int columns = 1;  // cells covered
  int lines = 1;
  int width = 4;  // pixels
  int height = 3;
};

// `maxWidth` and `maxHeight` limit the pixels when above 0, and the limits
// above always; the height is a
// multiple of `heightStep` (6 for sixel, whose bands are six rows, so the
// terminal never rounds the image up past its place). A picture at least
// `screenWidth` wide (when above 0) is made a whole multiple of it, so a
// grown picture gives every screen column the same number of pixels.
PicturePlace fitPicture(const CellGeometry& cells, int maxWidth, int maxHeight, int heightStep,
                        int screenWidth = 0);

}  // namespace rl::host
