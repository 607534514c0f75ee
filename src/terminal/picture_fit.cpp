/*
 * Turns a terminal's size into a picture's pixels and cells. cellGeometry gathers the cell counts
 * and the cell size; fitPicture multiplies them into a pixel box, caps it by largestPicture and
 * the caller's limits, lets fitWithin shape it, then converts the result back to centred cells.
 */
#include "terminal/picture_fit.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cmath>

#include "presenting/four_three.h"

namespace rl::host {

CellGeometry cellGeometry(int fd, const TerminalAnswers& answers) {
  CellGeometry g;
  winsize w{};
  const bool sized = fd >= 0 && ioctl(fd, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0;
  if (sized) {
    g.columns = w.ws_col;
    g.lines = w.ws_row;
  }
  if (answers.cellWidth > 0 && answers.cellHeight > 0) {
    g.cellWidth = answers.cellWidth;
    g.cellHeight = answers.cellHeight;
  } else if (answers.areaWidth >= g.columns && answers.areaHeight >= g.lines) {
    // The test above makes both quotients at least 1; the counts are positive, being defaults or
    // checked window sizes.
    g.cellWidth = answers.areaWidth / g.columns;
    g.cellHeight = answers.areaHeight / g.lines;
  } else if (sized && w.ws_xpixel >= w.ws_col && w.ws_ypixel >= w.ws_row) {
    g.cellWidth = w.ws_xpixel / w.ws_col;
    g.cellHeight = w.ws_ypixel / w.ws_row;
  }
  return g;
}

// The square root gives the height before rounding: for 8388608 pixels it is about 2508.3, cut to
// 2508. The loop then lowers it while the fitted width breaks the budget, and the result is never
// below 1.
long long tallestPicture(long long pixels) {
  pixels = std::min(pixels, kLargestPicturePixels);
  // width * height = 4/3 height^2 <= pixels, and width = 4/3 height.
  auto h = static_cast<long long>(std::sqrt(static_cast<double>(pixels) * 3.0 / 4.0));
  while (h > 1 && fourThreeFit(kLargestPictureSide, h).width * h > pixels) --h;
  return std::max(1LL, std::min(h, fourThreeFit(kLargestPictureSide, kLargestPictureSide).height));
}

PictureSize largestPicture(long long pixels) {
  return fourThreeFit(kLargestPictureSide, tallestPicture(pixels));
}

PictureSize fitWithin(PictureSize box, int heightStep, int screenWidth) {
  PictureSize s = fourThreeFit(box.width, box.height);
  if (screenWidth > 0 && s.width >= screenWidth)
    s = fourThreeFit(s.width - s.width % screenWidth, s.height);
  const int step = std::max(1, heightStep);
  // Refitting after the cut brings the width back to 4:3; with step 6, a height of 250 is cut to
  // 246.
  if (s.height % step != 0) s = fourThreeFit(s.width, s.height - s.height % step);
  // Too low a box for one step: one step high all the same, as wide as
  // that height and the box allow.
  if (s.height < step)
    s = {std::min(box.width, fourThreeFit(kLargestPictureSide, step).width), step};
  return s;
}

PicturePlace fitPicture(const CellGeometry& cells, int maxWidth, int maxHeight, int heightStep,
                        int screenWidth) {
  PicturePlace p;
  const int columns = std::max(1, cells.columns);
  const int usableLines = std::max(1, cells.lines - 1);
  const long long cw = std::max(1, cells.cellWidth);
  const long long ch = std::max(1, cells.cellHeight);
  const PictureSize largest = largestPicture();
  PictureSize box{std::min(columns * cw, largest.width),
                  std::min(usableLines * ch, largest.height)};
  if (maxWidth > 0) box.width = std::min<long long>(box.width, maxWidth);
  if (maxHeight > 0) box.height = std::min<long long>(box.height, maxHeight);
  const PictureSize size = fitWithin(box, heightStep, screenWidth);
  p.width = static_cast<int>(size.width);
  p.height = static_cast<int>(size.height);
  // Partly covered cells count whole: 645 pixels over cells 10 wide take (645 + 9) / 10 = 65
  // columns, capped at those there are.
  p.columns = static_cast<int>(std::min<long long>(columns, (size.width + cw - 1) / cw));
  p.lines = static_cast<int>(std::min<long long>(usableLines, (size.height + ch - 1) / ch));
  p.column = (columns - p.columns) / 2;
  p.line = (usableLines - p.lines) / 2;
  return p;
}

}  // namespace rl::host
