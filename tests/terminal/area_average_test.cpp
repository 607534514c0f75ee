#include "terminal/area_average.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>


namespace rl::host {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;

// Black and white, as index 0 and 1.
const std::array<adapter::Rgb, 2> kBlackAndWhite = {adapter::Rgb{0, 0, 0},
                                                    adapter::Rgb{255, 255, 255}};

std::vector<std::uint8_t> screenWithColumn(int x) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) pixels[static_cast<std::size_t>(y) * kWidth + x] = 1;
  return pixels;
}

// A one-pixel line at any column, shrunk to the 80-column terminal's 520
// pixels (or 480): it never vanishes, as nearest neighbour lets every fifth
// one do, and never doubles into a solid pair, as "any colour wins" does;
// the light of the line is kept.
TEST(AreaAverage, EveryOnePixelLineStaysVisibleWhenShrunk) {
  for (int target : {520, 480}) {
    for (int x = 0; x < kWidth; ++x) {
      const RgbPicture p = areaAverage(screenWithColumn(x), kWidth, kHeight, kBlackAndWhite,
                                       target, kHeight);
      ASSERT_EQ(p.width, target);
      int brightest = 0;
      int lit = 0;
      long long light = 0;
      for (int tx = 0; tx < target; ++tx) {
        const int v = p.rgb[static_cast<std::size_t>(tx)].r;
        brightest = std::max(brightest, v);
        if (v > 0) ++lit;
        light += v;
      }
      SCOPED_TRACE(::testing::Message() << "column " << x << " into " << target);
      EXPECT_GE(brightest, 255 * target / kWidth / 2);
      EXPECT_LE(lit, 2);
      EXPECT_NEAR(static_cast<double>(light), 255.0 * target / kWidth, 2.0);
    }
  }
}

// At the same size, and at twice the size, the picture is the screen's own
// colours, pixel for pixel.
TEST(AreaAverage, WholeNumberSizesKeepTheColoursExact) {
  const std::vector<std::uint8_t> pixels = screenWithColumn(7);
  for (int factor : {1, 2}) {
    const RgbPicture p = areaAverage(pixels, kWidth, kHeight, kBlackAndWhite, kWidth * factor,
                                     kHeight * factor);
    for (int tx = 0; tx < kWidth * factor; ++tx)
      EXPECT_EQ(p.rgb[static_cast<std::size_t>(tx)].r, tx / factor == 7 ? 255 : 0) << tx;
  }
}

TEST(AreaAverage, RefusesSizesItCannotMake) {
  const std::vector<std::uint8_t> pixels = screenWithColumn(0);
  EXPECT_TRUE(areaAverage(pixels, kWidth, kHeight, kBlackAndWhite, 0, 10).rgb.empty());
  EXPECT_TRUE(areaAverage(pixels, kWidth, kHeight + 1, kBlackAndWhite, 10, 10).rgb.empty());
  EXPECT_TRUE(areaAverage(pixels, kWidth, kHeight, {}, 10, 10).rgb.empty());
}

// The sixel palette: the colours themselves while they are few, else the
// most used ones, every other pixel the nearest of them.
TEST(AreaAverage, IndexedColoursKeepTheMostUsedColours) {
  RgbPicture few{3, 1, {{0, 0, 0}, {10, 20, 30}, {0, 0, 0}}};
  IndexedPicture a = indexedColours(few);
  ASSERT_EQ(a.palette.size(), 2u);
  EXPECT_EQ(a.palette[a.picture.index[1]], (adapter::Rgb{10, 20, 30}));
  EXPECT_EQ(a.picture.index[0], a.picture.index[2]);

  RgbPicture many{300, 1, {}};
  for (int i = 0; i < 300; ++i)
    many.rgb.push_back({static_cast<std::uint8_t>(i < 100 ? 0 : i - 100), 0, 0});
  IndexedPicture b = indexedColours(many);
  EXPECT_EQ(b.palette.size(), kMostSixelColours);
  EXPECT_EQ(b.palette[b.picture.index[0]], (adapter::Rgb{0, 0, 0}));
  for (int i = 0; i < 300; ++i) {
    const int want = many.rgb[static_cast<std::size_t>(i)].r;
    const int got = b.palette[b.picture.index[static_cast<std::size_t>(i)]].r;
    for (const adapter::Rgb& c : b.palette)
      EXPECT_GE(std::abs(c.r - want), std::abs(got - want)) << "pixel " << i << ": not the nearest";
  }
}

// The screen's own colours are always in the palette, so a rare shade of a
// marker's colour keeps its hue instead of the nearest common grey.
TEST(AreaAverage, IndexedColoursKeepTheScreensOwnColours) {
  RgbPicture p{200, 1, {}};
  for (int i = 0; i < 199; ++i)
    p.rgb.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                     static_cast<std::uint8_t>(i)});
  p.rgb.push_back({136, 30, 136});  // a shade of magenta, used once
  const adapter::Rgb magenta{170, 0, 170};
  const IndexedPicture a = indexedColours(p, std::span(&magenta, 1));
  EXPECT_EQ(a.palette.size(), kMostSixelColours);
  EXPECT_EQ(a.palette[a.picture.index.back()], magenta);
}

}  // namespace
}  // namespace rl::host
