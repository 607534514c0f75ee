#include "window/screen_rect.h"

#include <algorithm>

#include "presenting/four_three.h"

namespace rl::host {

ScreenRect fitScreen(int windowWidth, int windowHeight, int screenWidth) {
  if (windowWidth < 1 || windowHeight < 1) return {};
  int w = std::min(windowWidth, static_cast<int>(fourThreeWidth(windowHeight)));
  if (screenWidth > 0 && w >= screenWidth) w -= w % screenWidth;
  int h = std::max(1, static_cast<int>(fourThreeHeight(w)));
  w = std::max(1, w);
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

void defaultWindowSize(int desktopWidth, int desktopHeight, int& width, int& height) {
  static constexpr int kSizes[][2] = {{1280, 960}, {1024, 768}, {800, 600}};
  for (const auto& s : kSizes) {
    if (s[0] <= desktopWidth && s[1] + 64 <= desktopHeight) {
      width = s[0];
      height = s[1];
      return;
    }
  }
  width = 640;
  height = 480;
}

}  // namespace rl::host
