// The emulated screen's shape: 4:3 whatever its pixel count (640x350 shows
// as 640x480), and every picture of it, in a window or a terminal, keeps it.
// The one fit of a 4:3 picture into a box; a caller with a rule of its own
// (whole multiples of the screen, an even height, a pixel budget) narrows
// the box it passes in and fits again.
#pragma once

namespace rl::host {

struct PictureSize {
  long long width = 0;
  long long height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The largest 4:3 picture within a `boxWidth` x `boxHeight` box: the side
// that limits is taken whole and the other is its 4:3 side rounded to the
// nearest whole (a half down). The rounded side never leaves the box: the
// limiting side's 4:3 side is at most the other side of the box, and so is
// the whole nearest to it. A box without pixels gives none.
constexpr PictureSize fourThreeFit(long long boxWidth, long long boxHeight) {
  if (boxWidth < 1 || boxHeight < 1) return {};
  if (3 * boxWidth <= 4 * boxHeight) return {boxWidth, (3 * boxWidth + 1) / 4};
  return {(4 * boxHeight + 1) / 3, boxHeight};
}

}  // namespace rl::host
