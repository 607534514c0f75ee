/*
 * Computes the picture's letterboxed place and the first window size from plain integers, with no
 * window needed.
 */
#include "window/screen_rect.h"

#include "presenting/four_three.h"

namespace rl::host {

ScreenRect fitScreen(int windowWidth, int windowHeight, int screenWidth) {
  PictureSize s = fourThreeFit(windowWidth, windowHeight);
  if (s.width < 1) return {};
  // Trims the width to a multiple and fits again to keep the shape: for a 640-pixel screen, 1000
  // loses 360.
  if (screenWidth > 0 && s.width >= screenWidth)
    s = fourThreeFit(s.width - s.width % screenWidth, s.height);
  const int w = static_cast<int>(s.width);
  const int h = static_cast<int>(s.height);
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

void defaultWindowSize(int desktopWidth, int desktopHeight, int& width, int& height) {
  static constexpr int kSizes[][2] = {{1280, 960}, {1024, 768}, {800, 600}};
  for (const auto& s : kSizes) {
    // 1280x960 therefore needs a desktop at least 1024 high.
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
