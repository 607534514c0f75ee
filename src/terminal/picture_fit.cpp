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
    g.cellWidth = answers.areaWidth / g.columns;
    g.cellHeight = answers.areaHeight / g.lines;
  } else if (sized && w.ws_xpixel >= w.ws_col && w.ws_ypixel >= w.ws_row) {
    g.cellWidth = w.ws_xpixel / w.ws_col;
    g.cellHeight = w.ws_ypixel / w.ws_row;
  }
  return g;
}

long long tallestPicture(long long pixels) {
  pixels = std::min(pixels, kLargestPicturePixels);
  // width * height = 4/3 height^2 <= pixels, and width = 4/3 height.
  auto h = static_cast<long long>(std::sqrt(static_cast<double>(pixels) * 3.0 / 4.0));
  while (h > 1 && fourThreeWidth(h) * h > pixels) --h;
  return std::max(1LL, std::min(h, fourThreeHeight(kLargestPictureSide)));
}

PicturePlace fitPicture(const CellGeometry& cells, int maxWidth, int maxHeight, int heightStep,
                        int screenWidth) {
  PicturePlace p;
  const int step = std::max(1, heightStep);
  const int columns = std::max(1, cells.columns);
  const int usableLines = std::max(1, cells.lines - 1);
  const long long cw = std::max(1, cells.cellWidth);
  const long long ch = std::max(1, cells.cellHeight);
  long long height = std::min(usableLines * ch, fourThreeHeight(columns * cw));
  if (maxHeight > 0) height = std::min<long long>(height, maxHeight);
  if (maxWidth > 0) height = std::min<long long>(height, fourThreeHeight(maxWidth));
  height = std::min(height, tallestPicture());
  if (screenWidth > 0 && height * 4 / 3 >= screenWidth)
    height = height * 4 / 3 / screenWidth * screenWidth * 3 / 4;
  height = std::max<long long>(height - height % step, step);
  const long long width = std::max<long long>(1, fourThreeWidth(height));
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  p.columns = static_cast<int>(std::min<long long>(columns, (width + cw - 1) / cw));
  p.lines = static_cast<int>(std::min<long long>(usableLines, (height + ch - 1) / ch));
  p.column = (columns - p.columns) / 2;
  p.line = (usableLines - p.lines) / 2;
  return p;
}

}  // namespace rl::host
