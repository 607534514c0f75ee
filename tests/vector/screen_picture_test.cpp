// The screen style: the layer's drawing on the PNG snapshot's page, in the
// screen's colours and layout.
#include "vector/screen_picture.h"

#include <gtest/gtest.h>

namespace rl::vector {
namespace {

const std::vector<Rgb> kPalette = {{0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {255, 255, 85}};

// A 640 x 350 screen (cells 8 x 14) on a 1280 x 960 page: a pixel is 2 x
// 2.742857 page units.
plot::DrawingRecord record() {
  plot::DrawingRecord r;
  r.screenCleared({640, 350, 349, 8, 14, true});
  return r;
}

TEST(ScreenPicture, LinesGoThroughTheirEndPixelsCentresAndJoinWhenTheyFollowOn) {
  plot::DrawingRecord r = record();
  r.line({10, 349, 20, 349, 3, 0});
  r.line({20, 349, 20, 339, 3, 0});
  r.line({0, 0, 30, 0, 2, 4});
  const Picture p = screenPicture(r, kPalette);
  EXPECT_EQ(p.background, (Rgb{0, 0, 0}));
  ASSERT_EQ(p.items.size(), 2u);
  const Path& solid = std::get<Path>(p.items[0]);
  ASSERT_EQ(solid.points.size(), 3u);
  EXPECT_DOUBLE_EQ(solid.points[0].x, 21.0);
  EXPECT_DOUBLE_EQ(solid.points[0].y, 0.5 * 960.0 / 350.0);
  EXPECT_DOUBLE_EQ(solid.points[2].y, 10.5 * 960.0 / 350.0);
  EXPECT_EQ(solid.colour, (Rgb{255, 255, 85}));
  EXPECT_TRUE(solid.squareEnds);
  const Path& dashed = std::get<Path>(p.items[1]);
  EXPECT_DOUBLE_EQ(dashed.dash, 3 * 2.0) << "n - 1 pixels drawn";
  EXPECT_DOUBLE_EQ(dashed.gap, 2 * 2.0) << "two left out";
  EXPECT_DOUBLE_EQ(dashed.points[0].x, 0.0) << "from the first pixel's left edge";
}

TEST(ScreenPicture, CharactersSideBySideInOneColourAreOneTextOnTheirCells) {
  plot::DrawingRecord r = record();
  for (int i = 0; i < 4; ++i)
    r.character({100 + 8 * i, 20, static_cast<unsigned char>("-1.5"[i]), 1});
  r.character({140, 20, 'X', 1});  // a cell further on
  r.character({108, 100, '7', 2});
  const Picture p = screenPicture(r, kPalette);
  ASSERT_EQ(p.items.size(), 6u);
  const Box& cells = std::get<Box>(p.items[0]);
  EXPECT_DOUBLE_EQ(cells.corner.x, 200.0);
  EXPECT_DOUBLE_EQ(cells.width, 4 * 16.0);
  EXPECT_DOUBLE_EQ(cells.corner.y, (349 - 20 - 13) * 960.0 / 350.0);
  EXPECT_DOUBLE_EQ(cells.height, 14 * 960.0 / 350.0);
  EXPECT_EQ(cells.fill, (Rgb{0, 0, 0}));
  const Text& label = std::get<Text>(p.items[1]);
  EXPECT_EQ(label.text, "-1.5");
  EXPECT_EQ(label.colour, (Rgb{0, 0, 170}));
  EXPECT_DOUBLE_EQ(label.at.x, 200.0);
  EXPECT_NEAR(label.size * 1233.0 / 2048.0, 16.0, 1e-9) << "one advance per cell";
  EXPECT_GT(label.tallness, 1.0) << "as tall as the screen's letters";
  EXPECT_EQ(std::get<Text>(p.items[3]).text, "X");
  EXPECT_EQ(std::get<Text>(p.items[5]).text, "7");
}

TEST(ScreenPicture, MarkersAndDotsAndAClearedScreen) {
  plot::DrawingRecord r = record();
  r.dot({5, 5, 3, true});
  r.dot({6, 6, 2, false});
  Picture p = screenPicture(r, kPalette);
  ASSERT_EQ(p.items.size(), 2u);
  EXPECT_EQ(std::get<Mark>(p.items[0]).shape, Shape::Plus);
  EXPECT_DOUBLE_EQ(std::get<Box>(p.items[1]).width, 2.0);
  r.screenCleared({0, 0, 199, 8, 8, false});
  p = screenPicture(r, kPalette);
  EXPECT_TRUE(p.items.empty()) << "a text screen has no picture";
}

}  // namespace
}  // namespace rl::vector
