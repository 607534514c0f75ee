// The screen style: the layer's drawing on the PNG snapshot's page, in the
// screen's colours and layout.
#include "vector/screen_picture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace rl::vector {
namespace {

// Records drawing calls as the screen would get them and checks the page items screenPicture makes
// of them. Record starts a 640 x 350 picture, its helpers add to the one recording, and picture()
// converts what has been recorded so far, so a test can draw more and convert again. Items come
// out in drawing order, which is why the tests pick them by index. Screen rows count up from the
// bottom and page y counts down: pixel (10, 349) has its centre at (21, 1.371). A colour number is
// an index into this palette, with 0 as the background.
const std::vector<Rgb> kPalette = {{0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {255, 255, 85}};

// A 640 x 350 screen (cells 8 x 14) on a 1280 x 960 page: a pixel is 2 x
// 2.742857 page units.
draw::Place at(int x, int y) {
  draw::Place p;
  p.pixel = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  return p;
}

struct Record {
  draw::Recording r;
  Record() {
    // The picture has to be opened before anything is drawn into it. topPixelRow is what turns
    // rows over: screen row y lies 349 - y rows below the top of the page.
    r.picture({.mode = 16,
               .width = 640,
               .height = 350,
               .cellWidth = 8,
               .cellHeight = 14,
               .topPixelRow = 349});
  }
  void line(int x1, int y1, int x2, int y2, int colour, int dash) {
    r.line({at(x1, y1), at(x2, y2), static_cast<std::int16_t>(colour),
            static_cast<std::int16_t>(dash)});
  }
  void text(int x, int y, std::string_view characters, int colour) {
    draw::Text t;
    t.characters = characters;
    t.at = at(x, y);
    t.colour = static_cast<std::int16_t>(colour);
    r.text(t);
  }
  void marker(int x, int y, int code, int colour) {
    const draw::Place place = at(x, y);
    draw::Markers m;
    m.code = static_cast<std::int16_t>(code);
    m.colour = static_cast<std::int16_t>(colour);
    // The span covers the local place, so it is valid only until this helper returns.
    m.at = std::span<const draw::Place>(&place, 1);
    r.markers(m);
  }
  Picture picture() const { return screenPicture(r.items(), kPalette); }
};

TEST(ScreenPicture, LinesGoThroughTheirEndPixelsCentresAndJoinWhenTheyFollowOn) {
  Record r;
  r.line(10, 349, 20, 349, 3, 0);
  // This line starts on the pixel where the last one ended, in the same colour and dash, so the
  // two become one path of three points.
  r.line(20, 349, 20, 339, 3, 0);
  // Dash 4 gives 3 pixels drawn and 2 left out, 6 and 4 page units at 2 units a pixel.
  r.line(0, 0, 30, 0, 2, 4);
  const Picture p = r.picture();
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

// A path of no length shows nothing in librsvg: the one pixel such a line
// lights on the screen is a box of that pixel, solid or dashed.
TEST(ScreenPicture, ALineOfOnePixelIsThatPixel) {
  for (int dash : {0, 3}) {
    SCOPED_TRACE(dash);
    Record r;
    r.line(10, 339, 10, 339, 3, dash);
    const Picture p = r.picture();
    ASSERT_EQ(p.items.size(), 1u);
    const Box* b = std::get_if<Box>(&p.items[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->corner.x, 10 * 2.0);
    // Row 339 is 10 rows below the top row 349, and the box starts at that pixel's upper edge, not
    // at its centre.
    EXPECT_DOUBLE_EQ(b->corner.y, 10 * (960.0 / 350.0));
    EXPECT_DOUBLE_EQ(b->width, 2.0);
    EXPECT_EQ(b->fill, (Rgb{255, 255, 85}));
  }
}

TEST(ScreenPicture, CharactersSideBySideInOneColourAreOneTextOnTheirCells) {
  Record r;
  r.text(100, 20, "-1.", 1);
  // Three characters of 8 pixels from 100 end at 124, so this one joins them as "-1.5". The next
  // free cell would be 132, so the X at 140 starts a text of its own.
  r.text(124, 20, "5", 1);
  r.text(140, 20, "X", 1);  // a cell further on
  r.text(108, 100, "7", 2);
  const Picture p = r.picture();
  // Three texts, each a box in the background colour that clears its cells, followed by the
  // characters.
  ASSERT_EQ(p.items.size(), 6u);
  const Box& cells = std::get<Box>(p.items[0]);
  EXPECT_DOUBLE_EQ(cells.corner.x, 200.0);
  EXPECT_DOUBLE_EQ(cells.width, 4 * 16.0);
  // A text's y is the lowest row of its cell, and the cell's top row is 13 rows higher.
  EXPECT_DOUBLE_EQ(cells.corner.y, (349 - 20 - 13) * 960.0 / 350.0);
  EXPECT_DOUBLE_EQ(cells.height, 14 * 960.0 / 350.0);
  EXPECT_EQ(cells.fill, (Rgb{0, 0, 0}));
  const Text& label = std::get<Text>(p.items[1]);
  EXPECT_EQ(label.text, "-1.5");
  EXPECT_EQ(label.colour, (Rgb{0, 0, 170}));
  EXPECT_DOUBLE_EQ(label.at.x, 200.0);
  // The font's advance is 1233/2048 of its size, so a cell 16 units wide needs a size of about
  // 26.58.
  EXPECT_NEAR(label.size * 1233.0 / 2048.0, 16.0, 1e-9) << "one advance per cell";
  EXPECT_GT(label.tallness, 1.0) << "as tall as the screen's letters";
  EXPECT_EQ(std::get<Text>(p.items[3]).text, "X");
  EXPECT_EQ(std::get<Text>(p.items[5]).text, "7");
}

TEST(ScreenPicture, MarkersClearedRegionsAndATextScreen) {
  Record r;
  r.marker(5, 5, draw::kPlus, 3);
  r.marker(20, 20, 'X', 2);
  r.r.clear({{0, 0}, {9, 13}});
  Picture p = r.picture();
  ASSERT_EQ(p.items.size(), 4u);
  EXPECT_EQ(std::get<Mark>(p.items[0]).shape, Shape::Plus);
  // A character marker is centred on its point: half a cell of 8 to the left of 20 is column 16.
  EXPECT_DOUBLE_EQ(std::get<Box>(p.items[1]).corner.x, 16 * 2.0) << "its cell centred on it";
  EXPECT_EQ(std::get<Text>(p.items[2]).text, "X");
  // The corners of a cleared region are both included, so columns 0 to 9 are 10 pixels.
  EXPECT_DOUBLE_EQ(std::get<Box>(p.items[3]).width, 10 * 2.0);
  // Starting a new picture on the same recording drops the four items before it from the result.
  r.r.picture({.mode = 2, .topPixelRow = 199});
  p = r.picture();
  EXPECT_TRUE(p.items.empty()) << "a text screen has no picture";
}

}  // namespace
}  // namespace rl::vector
