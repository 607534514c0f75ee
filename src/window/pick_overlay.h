// Where a pick is drawn over the picture in a window: the cross, the rings
// at the closed-loop poles and the read-out box, in window pixels, scaled
// with the picture. The box goes beside the picked point on the first side
// where it fits inside the picture, and never over the point itself.
#pragma once

#include <string>
#include <vector>

#include "presenting/pointer_reader.h"
#include "window/screen_rect.h"

namespace rl::host {

inline bool contains(const ScreenRect& r, int px, int py) {
  return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
}

struct PickOverlay {
  int unit = 1;    // window pixels per font pixel and per stroke width
  int crossX = 0;  // the picked point
  int crossY = 0;
  int crossArm = 0;  // half the cross's length
  int ringRadius = 0;
  std::vector<std::pair<int, int>> rings;  // one per closed-loop pole
  ScreenRect box;
  int textX = 0;  // the first line's top-left corner
  int textY = 0;
  int lineHeight = 0;
};

// `picture` is where the screen of `screenWidth` x `screenHeight` pixels is
// shown in the window; the font's cells are 8 x `cellHeight` pixels.
PickOverlay layoutPickOverlay(const PointerPick& pick, const ScreenRect& picture, int screenWidth,
                              int screenHeight, int cellHeight);

}  // namespace rl::host
