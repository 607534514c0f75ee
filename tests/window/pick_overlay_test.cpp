// The pick's box beside the picked point: inside the picture on the side
// where it fits, never over the point or its cross, scaled with the picture.
#include "window/pick_overlay.h"

#include <gtest/gtest.h>

namespace rl::host {
namespace {

// The pick is in pixels of the 640 by 350 screen, not of the window. Its second pole mirrors the
// first about row 175, as a conjugate pair would, so y = 100 puts it at 250.
PointerPick pickAt(double x, double y) {
  PointerPick p;
  p.x = x;
  p.y = y;
  p.poles = {{x, y}, {x, 350.0 - y}};
  p.lines = {"K = 1.04", "s = -0.333 +/- 0.578j", "zeta = 0.499  wn = 0.667",
             "overshoot 16.4 %, settling 12.01 s"};
  return p;
}

// Edges may touch: a box whose right or bottom end equals the picture's still counts as inside.
bool inside(const ScreenRect& r, const ScreenRect& picture) {
  return r.x >= picture.x && r.y >= picture.y && r.x + r.w <= picture.x + picture.w &&
         r.y + r.h <= picture.y + picture.h;
}

TEST(PickOverlay, BoxFitsBesideThePointAndNeverCoversIt) {
  const ScreenRect picture{0, 0, 1280, 960};
  const struct {
    // The middle, the four corners and two edges, so that a box kept to one fixed side of the
    // point would leave the picture somewhere.
    double x, y;
  } points[] = {{320, 175}, {5, 5}, {635, 5}, {5, 345}, {635, 345}, {320, 1}, {630, 175}};
  for (const auto& pt : points) {
    const PickOverlay o = layoutPickOverlay(pickAt(pt.x, pt.y), picture, 640, 350, 14);
    SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
    EXPECT_TRUE(inside(o.box, picture));
    // Walks both arms of the cross, tips and centre included.
    for (int dx = -o.crossArm; dx <= o.crossArm; ++dx) {
      EXPECT_FALSE(contains(o.box, o.crossX + dx, o.crossY));
      EXPECT_FALSE(contains(o.box, o.crossX, o.crossY + dx));
    }
  }
}

TEST(PickOverlay, ScalesWithThePictureAndPlacesTheRings) {
  const PickOverlay small = layoutPickOverlay(pickAt(100, 100), {0, 0, 640, 480}, 640, 350, 14);
  // The unit follows the width, 1920 / 640 = 3, while rows stretch by 1440 / 350. The picture's
  // left edge of 160 shifts columns only.
  const PickOverlay large = layoutPickOverlay(pickAt(100, 100), {160, 0, 1920, 1440}, 640, 350, 14);
  EXPECT_EQ(small.unit, 1);
  EXPECT_EQ(large.unit, 3);
  EXPECT_EQ(large.box.w, 3 * small.box.w);
  EXPECT_EQ(small.box.w, 34 * 8 + 8) << "the longest line and the padding";
  EXPECT_EQ(large.crossX, 160 + 300);
  // Integer division drops the fraction: 411 here, and 1028 for the mirrored pole's ring below.
  EXPECT_EQ(large.crossY, 100 * 1440 / 350);
  ASSERT_EQ(large.rings.size(), 2u);
  EXPECT_EQ(large.rings[1].second, 250 * 1440 / 350);
}

}  // namespace
}  // namespace rl::host
