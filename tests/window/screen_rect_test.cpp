// Where the screen's picture goes in a window, and the window's first size.
#include "window/screen_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace rl::host {
namespace {

TEST(WindowPlacement, ScreenFillsTheLargestFourToThreeRectangle) {
  struct Case {
    int w, h, screen;
    ScreenRect expected;
  };
  const Case cases[] = {
      {1280, 960, 640, {0, 0, 1280, 960}},
      {1400, 960, 640, {60, 0, 1280, 960}},     // letterboxed left and right
      {1280, 1200, 640, {0, 120, 1280, 960}},   // above and below
      {1000, 1000, 640, {180, 260, 640, 480}},  // whole multiple of 640 columns
      {1000, 1000, 320, {20, 140, 960, 720}},
      {500, 400, 640, {0, 12, 500, 375}},   // smaller than the screen: no rounding
      {600, 449, 640, {0, 0, 599, 449}},    // every row; 598.7 wide is 599
      {501, 600, 640, {0, 112, 501, 376}},  // 375.75 high is 376
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitScreen(c.w, c.h, c.screen), c.expected) << c.w << "x" << c.h;
}

TEST(WindowPlacement, DefaultSizeFitsTheDesktop) {
  struct Case {
    int desktopW, desktopH, w, h;
  };
  const Case cases[] = {{1920, 1080, 1280, 960},
                        {1366, 768, 800, 600},
                        {1280, 1000, 1024, 768},
                        {800, 600, 640, 480}};
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    defaultWindowSize(c.desktopW, c.desktopH, w, h);
    EXPECT_EQ(w, c.w) << c.desktopW << "x" << c.desktopH;
    EXPECT_EQ(h, c.h) << c.desktopW << "x" << c.desktopH;
  }
}

}  // namespace
}  // namespace rl::host
