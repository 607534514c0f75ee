// The strokes that draw a pick over the picture: the cross at the picked
// point and a ring at each pole, as thick as the picture's scale, and the
// read-out in the screen's own font, a square of window pixels for each
// glyph pixel, inside its box.
#include "window/pick_paint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "adapter/font.h"

namespace rl::host {
namespace {

PointerPick pickWith(std::vector<std::string> lines) {
  PointerPick p;
  p.x = 320.0;
  p.y = 175.0;
  p.poles = {{320.0, 175.0}, {100.0, 50.0}};
  p.lines = std::move(lines);
  return p;
}

// The squares the font's glyphs of `line` make at `unit`, from (x, y),
// found from the font's rows bit by bit.
std::vector<ScreenRect> fontSquares(const std::string& line, int x, int y, int unit,
                                    int cellHeight) {
  std::vector<ScreenRect> squares;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto glyph = adapter::glyphFor(static_cast<unsigned char>(line[i]), cellHeight);
    for (std::size_t row = 0; row < glyph.size(); ++row)
      for (int column = 0; column < 8; ++column)
        if (glyph[row] & (0x80 >> column))
          squares.push_back({x + (static_cast<int>(i) * 8 + column) * unit,
                             y + static_cast<int>(row) * unit, unit, unit});
  }
  return squares;
}

TEST(PickPaint, TheReadOutIsTheScreensGlyphsScaledInsideItsBox) {
  const struct {
    int pictureWidth, unit, cellHeight;
  } cases[] = {{640, 1, 14}, {1280, 2, 14}, {1280, 2, 8}, {1920, 3, 8}};
  const PointerPick pick = pickWith({"K = 6", "zeta 0.5"});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pictureWidth << " wide, cells " << c.cellHeight);
    const ScreenRect picture{0, 0, c.pictureWidth, c.pictureWidth * 3 / 4};
    const PickOverlay o = layoutPickOverlay(pick, picture, 640, 350, c.cellHeight);
    const PickPaint paint = pickPaintOf(pick, picture, 640, 350, c.cellHeight);
    ASSERT_EQ(o.unit, c.unit);
    EXPECT_EQ(o.lineHeight, c.cellHeight * c.unit);
    std::vector<ScreenRect> expected = fontSquares("K = 6", o.textX, o.textY, c.unit, c.cellHeight);
    const std::vector<ScreenRect> second =
        fontSquares("zeta 0.5", o.textX, o.textY + o.lineHeight, c.unit, c.cellHeight);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(paint.glyphs, expected);
    EXPECT_EQ(paint.box, o.box);
    for (const ScreenRect& s : paint.glyphs) {
      ASSERT_TRUE(contains(paint.box, s.x, s.y));
      ASSERT_TRUE(contains(paint.box, s.x + s.w - 1, s.y + s.h - 1));
    }
  }
}

TEST(PickPaint, TheCrossAndTheRingsAreAsThickAsThePictureIsScaled) {
  const PointerPick pick = pickWith({"K = 6"});
  for (int unit : {1, 2}) {
    SCOPED_TRACE(unit);
    const ScreenRect picture{0, 0, 640 * unit, 480 * unit};
    const PickOverlay o = layoutPickOverlay(pick, picture, 640, 350, 14);
    const PickPaint paint = pickPaintOf(pick, picture, 640, 350, 14);
    ASSERT_EQ(paint.cross.size(), 2u * unit);
    for (int t = 0; t < unit; ++t) {
      EXPECT_EQ(paint.cross[2 * t], (WindowLine{{o.crossX - 6 * unit, o.crossY + t},
                                                {o.crossX + 6 * unit, o.crossY + t}}));
      EXPECT_EQ(paint.cross[2 * t + 1], (WindowLine{{o.crossX + t, o.crossY - 6 * unit},
                                                    {o.crossX + t, o.crossY + 6 * unit}}));
    }
    // 64 dots a ring, one ring a stroke width, each pole in turn.
    ASSERT_EQ(paint.ringDots.size(), 64u * unit * o.rings.size());
    for (std::size_t i = 0; i < paint.ringDots.size(); ++i) {
      const auto [cx, cy] = o.rings[i / (64 * unit)];
      const int radius = 4 * unit + static_cast<int>(i / 64 % unit);
      const double d = std::hypot(paint.ringDots[i].x - cx, paint.ringDots[i].y - cy);
      ASSERT_NEAR(d, radius, 0.71) << "dot " << i;
    }
    EXPECT_EQ(paint.ringDots.front(), (WindowDot{o.rings[0].first + 4 * unit, o.rings[0].second}));
  }
}

TEST(PickPaint, APickWithoutPolesOrLinesIsACrossAndAnEmptyBox) {
  PointerPick pick;
  pick.x = 10.0;
  pick.y = 10.0;
  const PickPaint paint = pickPaintOf(pick, {0, 0, 640, 480}, 640, 350, 14);
  EXPECT_EQ(paint.cross.size(), 2u);
  EXPECT_TRUE(paint.ringDots.empty());
  EXPECT_TRUE(paint.glyphs.empty());
  EXPECT_EQ(paint.box.w, 8) << "the padding only";
}

}  // namespace
}  // namespace rl::host
