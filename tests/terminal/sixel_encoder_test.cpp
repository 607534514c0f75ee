/*
 * Checks the sixel encoder from two sides. Small pictures are compared with exact bytes, which
 * pins the band layout, run lengths and percent palette. A larger one goes through a small decoder
 * written here and must come back index for index.
 */
#include "terminal/sixel_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::host {
namespace {

const std::vector<adapter::Rgb> kBlackWhite = {{0, 0, 0}, {255, 255, 255}};

TEST(Sixel, TwoColourSixRowImageHasExactBytes) {
  // Column 0 white, column 1 black, column 2 white on its top row only.
  Picture p{3, 6, {}};
  for (int y = 0; y < 6; ++y) {
    p.index.push_back(1);
    p.index.push_back(0);
    p.index.push_back(y == 0 ? 1 : 0);
  }
  // A sixel character is '?' plus six bits, the top row in the lowest bit. Colour 0 fills column 1
  // (63, '~') and rows 1 to 5 of column 2 (62, '}').
  EXPECT_EQ(encodeSixel(p, kBlackWhite),
            "\x1bP0;1;0q\"1;1;3;6#0;2;0;0;0#1;2;100;100;100#0?~}$#1~?@\x1b\\");
}

TEST(Sixel, RunsOfFourOrMoreAreCountedAndTrailingEmptySixelsDropped) {
  Picture p{10, 1, std::vector<std::uint8_t>(10, 1)};
  p.index[9] = 0;
  p.index[0] = 0;
  // Colour 1 skips column 0, then repeats '@' eight times; its empty tenth column is not written.
  EXPECT_EQ(encodeSixel(p, kBlackWhite),
            "\x1bP0;1;0q\"1;1;10;1#0;2;0;0;0#1;2;100;100;100#0@!8?@$#1?!8@\x1b\\");
}

TEST(Sixel, PaletteIsGivenInPercent) {
  std::vector<adapter::Rgb> palette = {{0, 0, 0}, {0xAA, 0x55, 0xFF}};
  Picture p{1, 1, {0}};
  std::string s = encodeSixel(p, palette);
  // 0xAA is 170, and 170 * 100 / 255 = 66.7 rounds to 67. The entry is defined though no pixel
  // uses it.
  EXPECT_NE(s.find("#1;2;67;33;100"), std::string::npos) << s;
}

// Reads back what the encoder wrote: raster size, colour selections, sixels,
// repeats, carriage returns and band ends.
Picture decode(const std::string& s) {
  Picture p;
  std::size_t i = s.find('q') + 1;
  auto number = [&]() {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
    return n;
  };
  int colour = 0;
  int x = 0;
  int top = 0;
  auto put = [&](int bits, int count) {
    for (int k = 0; k < count; ++k, ++x)
      for (int r = 0; r < 6; ++r)
        if ((bits >> r) & 1)
          p.index[static_cast<std::size_t>((top + r) * p.width + x)] =
              static_cast<std::uint8_t>(colour);
  };
  while (i < s.size() && s[i] != '\x1b') {
    char c = s[i++];
    if (c == '"') {
      number(), ++i, number(), ++i;
      p.width = number();
      ++i;
      p.height = number();
      // Whole bands are allocated, since put() may address all six rows; 255 marks pixels never
      // painted.
      p.index.assign(static_cast<std::size_t>(p.width * ((p.height + 5) / 6 * 6)), 255);
    } else if (c == '#') {
      colour = number();
      if (s[i] == ';') {  // a colour definition: skip its parameters
        while (s[i] == ';') ++i, number();
      }
    } else if (c == '!') {
      int count = number();
      put(s[i++] - '?', count);
    } else if (c == '$') {
      // Back to the left edge of the same band, so the next colour overlays it.
      x = 0;
    } else if (c == '-') {
      x = 0;
      top += 6;
    } else {
      put(c - '?', 1);
    }
  }
  p.index.resize(static_cast<std::size_t>(p.width * p.height));
  return p;
}

TEST(Sixel, EncodedImageDecodesToTheSamePicture) {
  // 14 rows make two full bands and one of two rows.
  Picture p{13, 14, {}};
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 13; ++x)
      p.index.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % 4));
  std::vector<adapter::Rgb> palette = {{0, 0, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
  Picture back = decode(encodeSixel(p, palette));
  EXPECT_EQ(back.width, 13);
  EXPECT_EQ(back.height, 14);
  EXPECT_EQ(back.index, p.index);
}

}  // namespace
}  // namespace rl::host
