// The window's geometry: where the screen's picture goes in a window of a
// given size, and the size a window is first given.
#pragma once

namespace rl::host {

// Where the screen goes in a window: the largest 4:3 rectangle that fits,
// its width a whole multiple of the screen's width when at least one
// multiple fits, centred (the rest is the letterbox).
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const ScreenRect&) const = default;
};
ScreenRect fitScreen(int windowWidth, int windowHeight, int screenWidth);

// The window size first chosen: 1280x960, or the largest of 1024x768,
// 800x600, 640x480 that fits a desktop area of the given size (a little
// room kept for the window's frame).
void defaultWindowSize(int desktopWidth, int desktopHeight, int& width, int& height);

}  // namespace rl::host
