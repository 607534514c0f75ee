// What the pointer does in the plot's window, without a window: a window
// position to the screen pixel under it, through the letterbox and a
// renderer of more pixels than the window; a click to the reader's pick,
// with the reach kept in window pixels; the title it leaves.
#include "window/window_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rl::host {
namespace {

// One branch along screen row 100, from x = 100 to x = 500; its gain is
// (x - 100) / 50 and its pole -1 + gain j. The reach and snap asked are
// kept.
class BranchReader : public PointerReader {
 public:
  std::string coordinates(double x, double y) const override {
    char text[64];
    std::snprintf(text, sizeof text, "at %.1f %.1f", x, y);
    return text;
  }
  std::optional<PointerPick> pick(double x, double y, double reach, double snap) const override {
    ++picks;
    askedReach = reach;
    askedSnap = snap;
    const double bx = std::clamp(x, 100.0, 500.0);
    if (std::hypot(x - bx, y - 100.0) > reach) return std::nullopt;
    PointerPick p;
    p.x = bx;
    p.y = 100.0;
    p.gain = (bx - 100.0) / 50.0;
    p.pole = {-1.0, p.gain};
    p.summary = "K = " + std::to_string(p.gain);
    return p;
  }
  mutable int picks = 0;
  mutable double askedReach = 0.0;
  mutable double askedSnap = 0.0;
};

// The emulated screen of mode 16 in a window of w x h with the renderer's
// output `scale` times as many pixels each way.
WindowGeometry window(int w, int h, int scale = 1) {
  return {w, h, w * scale, h * scale, 640, 350};
}

TEST(WindowPick, AWindowPositionIsTheScreenPixelUnderItOrNoneOffThePicture) {
  struct Case {
    const char* what;
    WindowGeometry g;
    int wx, wy;
    bool on;
    double x, y, perPixel;
  };
  const Case cases[] = {
      {"top-left corner", window(1280, 960), 0, 0, true, 0.0, 0.0, 2.0},
      {"last pixel", window(1280, 960), 1279, 959, true, 639.5, 959.0 * 350 / 960, 2.0},
      {"beyond the right edge", window(1280, 960), 1280, 10, false, 0, 0, 0},
      {"above the top", window(1280, 960), 10, -1, false, 0, 0, 0},
      // 1600 x 960 shows the picture 1280 wide from x = 160.
      {"left letterbox", window(1600, 960), 159, 480, false, 0, 0, 0},
      {"picture's left edge", window(1600, 960), 160, 480, true, 0.0, 175.0, 2.0},
      {"right letterbox", window(1600, 960), 1440, 480, false, 0, 0, 0},
      {"picture's right edge", window(1600, 960), 1439, 480, true, 639.5, 175.0, 2.0},
      // Resized to 1000 x 1000: 640 x 480 at (180, 260), one pixel a pixel.
      {"resized, top-left", window(1000, 1000), 180, 260, true, 0.0, 0.0, 1.0},
      {"resized, below", window(1000, 1000), 500, 740, false, 0, 0, 0},
      {"resized, middle", window(1000, 1000), 500, 500, true, 320.0, 175.0, 1.0},
      // A renderer of twice the window's pixels: the window's 320, 240 is
      // the output's 640, 480.
      {"dense display", window(640, 480, 2), 320, 240, true, 320.0, 175.0, 2.0},
      {"window of no size", window(0, 0), 0, 0, false, 0, 0, 0},
      {"no screen", {1280, 960, 1280, 960, 0, 0}, 10, 10, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenPoint> p = screenPointAt(c.g, c.wx, c.wy);
    ASSERT_EQ(p.has_value(), c.on);
    if (!p) continue;
    EXPECT_DOUBLE_EQ(p->x, c.x);
    EXPECT_DOUBLE_EQ(p->y, c.y);
    EXPECT_DOUBLE_EQ(p->windowPixelsPerPixel, c.perPixel);
  }
}

TEST(WindowPick, AClickOnTheBranchPicksThatGainAndPoleInAnyWindow) {
  // Each click lands on screen pixel (300, 100): gain 4, pole -1 + 4j.
  const struct {
    const char* what;
    WindowGeometry g;
    int wx, wy;
  } cases[] = {
      {"first size", window(1280, 960), 600, 274},
      {"letterboxed", window(1600, 960), 760, 274},
      {"resized small", window(640, 480), 300, 137},
      {"dense display", window(640, 480, 2), 300, 137},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BranchReader reader;
    const std::optional<Click> click = clickAt(reader, c.g, c.wx, c.wy);
    ASSERT_TRUE(click);
    ASSERT_TRUE(click->pick);
    EXPECT_DOUBLE_EQ(click->pick->gain, 4.0);
    EXPECT_EQ(click->pick->pole, std::complex<double>(-1.0, 4.0));
    EXPECT_EQ(click->title, "rootlocus  K = 4.000000");
  }
}

TEST(WindowPick, TheReachIsTwelveWindowPixelsHoweverLargeThePicture) {
  // About eight screen pixels below the branch: eight window pixels at
  // 640 x 480, sixteen at 1280 x 960.
  BranchReader reader;
  const std::optional<Click> near = clickAt(reader, window(640, 480), 300, 148);
  ASSERT_TRUE(near);
  EXPECT_TRUE(near->pick);
  EXPECT_DOUBLE_EQ(reader.askedReach, 12.0);
  EXPECT_DOUBLE_EQ(reader.askedSnap, 5.0);

  const std::optional<Click> far = clickAt(reader, window(1280, 960), 600, 297);
  ASSERT_TRUE(far);
  EXPECT_FALSE(far->pick);
  EXPECT_DOUBLE_EQ(reader.askedReach, 6.0);
  EXPECT_DOUBLE_EQ(reader.askedSnap, 2.5);
  EXPECT_EQ(far->title, "rootlocus  at 300.0 108.3") << "the point clicked, not a pick";
}

TEST(WindowPick, OffTheLocusAClickPicksNothingAndOffThePictureItIsNoClick) {
  BranchReader reader;
  const std::optional<Click> off = clickAt(reader, window(1280, 960), 600, 823);
  ASSERT_TRUE(off) << "on the picture: the last pick is cleared";
  EXPECT_FALSE(off->pick);
  EXPECT_EQ(off->title, "rootlocus  at 300.0 300.1");

  const int picks = reader.picks;
  EXPECT_FALSE(clickAt(reader, window(1600, 960), 100, 274)) << "in the letterbox";
  EXPECT_FALSE(clickAt(reader, window(1280, 960), 1290, 274)) << "beyond the window's edge";
  EXPECT_EQ(reader.picks, picks) << "the reader is not asked";
}

TEST(WindowPick, TheTitleShowsThePointUnderThePointerOrNothing) {
  BranchReader reader;
  EXPECT_EQ(titleAt(reader, window(1280, 960), 600, 274), "rootlocus  at 300.0 99.9");
  EXPECT_EQ(titleAt(reader, window(1600, 960), 100, 274), "rootlocus");

  class Unframed : public BranchReader {
    std::string coordinates(double, double) const override { return ""; }
  } unframed;
  EXPECT_EQ(titleAt(unframed, window(1280, 960), 600, 274), "rootlocus");
}

}  // namespace
}  // namespace rl::host
