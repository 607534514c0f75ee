// The screen's picture as the window's texture takes it: each pixel the
// opaque ARGB word of its palette colour, row by row.
#include "window/screen_frame.h"

#include <gtest/gtest.h>

namespace rl::host {
namespace {

std::uint32_t argb(adapter::Rgb c) {
  return 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

TEST(ScreenFrame, EachPixelIsItsPaletteColourOpaque) {
  for (int mode : {16, 4, 6}) {
    SCOPED_TRACE(mode);
    adapter::DisplayAdapter screen;
    screen.setMode(adapter::VideoMode{mode});
    const int w = screen.width();
    screen.writePixel(0, 0, 1);
    screen.writePixel(w - 1, 0, 3);
    screen.writePixel(5, 2, 2);
    std::vector<std::uint32_t> frame = {7, 7, 7};  // a stale frame is replaced
    argbFrameOf(screen, frame);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * screen.height());
    const auto palette = screen.rgbPalette();
    EXPECT_EQ(frame[0], argb(palette[screen.pixel(0, 0)]));
    EXPECT_EQ(frame[w - 1], argb(palette[screen.pixel(w - 1, 0)]));
    EXPECT_EQ(frame[2 * w + 5], argb(palette[screen.pixel(5, 2)]));
    EXPECT_EQ(frame[1], argb(palette[0]));
  }
}

TEST(ScreenFrame, APaletteChangeChangesTheFrameNotThePixels) {
  adapter::DisplayAdapter screen;
  screen.setMode(adapter::VideoMode{4});
  screen.writePixel(0, 0, 1);
  std::vector<std::uint32_t> before, after;
  screen.setPalette(1, 0);  // the four-colour screen's two palettes in turn
  argbFrameOf(screen, before);
  screen.setPalette(1, 1);
  argbFrameOf(screen, after);
  EXPECT_EQ(screen.pixel(0, 0), 1);
  EXPECT_EQ(after[0], argb(screen.rgbPalette()[1]));
  EXPECT_NE(after[0], before[0]);
}

}  // namespace
}  // namespace rl::host
