// The one 4:3 fit every picture of the screen is made with.
#include "presenting/four_three.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rl::host {
namespace {

TEST(FourThreeFit, TheLimitingSideIsWholeAndTheOtherItsNearest4To3Side) {
  struct Case {
    long long boxWidth, boxHeight;
    PictureSize want;
  };
  const Case cases[] = {
      {640, 480, {640, 480}},     // exactly 4:3
      {1400, 960, {1280, 960}},   // the height limits
      {1280, 1200, {1280, 960}},  // the width limits
      {1000, 400, {533, 400}},    // 533.3 wide: down, and every row of the box
      {1000, 299, {399, 299}},    // 398.7 wide: up
      {501, 600, {501, 376}},     // 375.75 high: up
      {6, 100, {6, 4}},           // 4.5 high: a half goes down
      {1, 1, {1, 1}},
      {2, 1, {1, 1}},
      {0, 480, {0, 0}},  // a box without pixels
      {640, -1, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fourThreeFit(c.boxWidth, c.boxHeight), c.want) << c.boxWidth << "x" << c.boxHeight;
}

// Every box: the picture stays inside, fills one side, and its other side
// is the whole nearest to 4:3 of it.
TEST(FourThreeFit, EveryPictureFillsOneSideOfItsBoxAndNeverLeavesIt) {
  for (long long w = 1; w <= 400; ++w) {
    for (long long h = 1; h <= 400; ++h) {
      const PictureSize s = fourThreeFit(w, h);
      ASSERT_LE(s.width, w) << w << "x" << h;
      ASSERT_LE(s.height, h) << w << "x" << h;
      if (s.width == w) {
        ASSERT_LE(std::llabs(4 * s.height - 3 * w), 2) << w << "x" << h;
      } else {
        ASSERT_EQ(s.height, h) << w << "x" << h;
        ASSERT_LE(std::llabs(3 * s.width - 4 * h), 1) << w << "x" << h;
      }
    }
  }
}

// Large boxes (a terminal's claims) neither overflow nor lose the shape.
TEST(FourThreeFit, HugeBoxesKeepTheShape) {
  EXPECT_EQ(fourThreeFit(65535LL * 1048576, 65535LL * 1048576),
            (PictureSize{65535LL * 1048576, 65535LL * 786432}));
}

}  // namespace
}  // namespace rl::host
