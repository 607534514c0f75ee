/*
 * Checks the emulated display through its public calls: mode shapes, colour masking, clipping,
 * character cells, palettes and what observers are told. Fixed expectations cover the basic
 * behaviour. The faster drawing calls are instead compared with a second adapter that does the
 * same work by a plainer call, in pixels, dirty rectangle and change count. Taking the dirty
 * rectangle is a step of its own in these tests, as it re-arms the observer's notice and starts a
 * fresh rectangle.
 */
#include "adapter/display_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "adapter/font.h"

namespace rl::adapter {
namespace {

// One requested mode number and what the adapter should then report. Text modes have width and
// height 0, from which the test also derives that graphics() is false.
struct ShapeCase {
  int request;
  int mode;  // the mode shown
  int width;
  int height;
  int colourBits;
  int textColumns;
};

class DisplayModes : public ::testing::TestWithParam<ShapeCase> {};

// The pixel store has one entry per pixel, so text modes have none. The palette has two to the
// power of the colour bits: 4 entries for mode 4, 16 for mode 16. Text modes report 4 bits and so
// have a palette too.
TEST_P(DisplayModes, ShowTheirSizeAndColours) {
  const ShapeCase& s = GetParam();
  DisplayAdapter d;
  d.setMode(VideoMode{s.request});
  EXPECT_EQ(d.mode(), VideoMode{s.mode});
  EXPECT_EQ(d.width(), s.width);
  EXPECT_EQ(d.height(), s.height);
  EXPECT_EQ(d.graphics(), s.width > 0);
  EXPECT_EQ(d.colourBits(), s.colourBits);
  EXPECT_EQ(d.textColumns(), s.textColumns);
  EXPECT_EQ(d.pixels().size(), static_cast<std::size_t>(s.width * s.height));
  EXPECT_EQ(d.rgbPalette().size(), std::size_t{1} << s.colourBits);
}

// The first ten requests are shown as asked. The other six, gaps in the numbering, a negative and
// large values, fall back to mode 2.
INSTANTIATE_TEST_SUITE_P(
    Requests, DisplayModes,
    ::testing::Values(ShapeCase{2, 2, 0, 0, 4, 80}, ShapeCase{0, 0, 0, 0, 4, 40},
                      ShapeCase{4, 4, 320, 200, 2, 40}, ShapeCase{5, 5, 320, 200, 2, 40},
                      ShapeCase{6, 6, 640, 200, 1, 80}, ShapeCase{7, 7, 0, 0, 4, 80},
                      ShapeCase{13, 13, 320, 200, 4, 40}, ShapeCase{14, 14, 640, 200, 4, 80},
                      ShapeCase{15, 15, 640, 350, 4, 80}, ShapeCase{16, 16, 640, 350, 4, 80},
                      ShapeCase{8, 2, 0, 0, 4, 80}, ShapeCase{9, 2, 0, 0, 4, 80},
                      ShapeCase{12, 2, 0, 0, 4, 80}, ShapeCase{0x40, 2, 0, 0, 4, 80},
                      ShapeCase{-1, 2, 0, 0, 4, 80}, ShapeCase{255, 2, 0, 0, 4, 80}),
    [](const auto& info) {
      // Test names may not hold a minus sign, so -1 becomes Minus1; 0x40 comes out as Mode64.
      const int r = info.param.request;
      return (r < 0 ? "Minus" : "Mode") + std::to_string(r < 0 ? -r : r);
    });

TEST(DisplayAdapter, StartsIn80ColumnText) {
  DisplayAdapter d;
  EXPECT_EQ(d.mode(), VideoMode::Text80);
  EXPECT_FALSE(d.graphics());
}

TEST(DisplayAdapter, SettingAModeClearsTheScreenAndResetsCursorAndPalette) {
  DisplayAdapter d;
  d.setMode(VideoMode{4});
  // Everything set from here on differs from its default, so a value that survived the second
  // setMode would show. Asking for the mode already shown must reset as fully as a change of mode.
  d.writePixel(5, 5, 2);
  d.setCursor(3, 4);
  d.setPalette(0, 1);
  d.setPalette(1, 0);
  d.setMode(VideoMode{4});
  EXPECT_TRUE(std::all_of(d.pixels().begin(), d.pixels().end(), [](auto p) { return p == 0; }));
  EXPECT_EQ(d.cursorColumn(), 0);
  EXPECT_EQ(d.cursorLine(), 0);
  EXPECT_EQ(d.background(), 0);
  EXPECT_EQ(d.paletteSelect(), 1);
}

// A colour written in a mode and the value expected back, which is the colour cut to the mode's
// bits.
struct MaskCase {
  int mode;
  int colour;
  int stored;
};

class PixelMasks : public ::testing::TestWithParam<MaskCase> {};

// Reads the pixel back through both readPixel and pixel, which have to agree.
TEST_P(PixelMasks, KeepTheModesLowBits) {
  DisplayAdapter d;
  d.setMode(VideoMode{GetParam().mode});
  d.writePixel(1, 2, GetParam().colour);
  EXPECT_EQ(d.readPixel(1, 2), GetParam().stored);
  EXPECT_EQ(d.pixel(1, 2), GetParam().stored);
}

// Mode 6 keeps one bit, so 3 gives 1 and 2 gives 0. Mode 4 keeps two: 13 is binary 1101, which
// leaves 1. Modes 13 and 16 keep four, so 255 and 0x1F both give 15.
INSTANTIATE_TEST_SUITE_P(Colours, PixelMasks,
                         ::testing::Values(MaskCase{6, 3, 1}, MaskCase{6, 2, 0}, MaskCase{4, 7, 3},
                                           MaskCase{4, 13, 1}, MaskCase{16, 0x1F, 15},
                                           MaskCase{16, 12, 12}, MaskCase{13, 255, 15}));

TEST(DisplayAdapter, IgnoresWritesOffTheScreenAndReadsZeroThere) {
  DisplayAdapter d;
  d.setMode(VideoMode{16});
  // One step beyond each of the four edges, then far outside on both axes. A write that wrapped to
  // a neighbouring row would leave a pixel set.
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{640, 0}, std::pair{0, -1}, std::pair{0, 350},
                      std::pair{-100000, 100000}})
    d.writePixel(x, y, 15);
  EXPECT_TRUE(std::all_of(d.pixels().begin(), d.pixels().end(), [](auto p) { return p == 0; }));
  d.writePixel(639, 349, 9);
  EXPECT_EQ(d.pixel(639, 349), 9);
  // The bottom right pixel is the last entry: rows are stored from the top, each from left to
  // right.
  EXPECT_EQ(d.pixels().back(), 9);
  // Its neighbour to the right reads 0, not the 9 just stored.
  EXPECT_EQ(d.readPixel(640, 349), 0);
  EXPECT_EQ(d.readPixel(-1, -1), 0);
}

// A new adapter is in text mode, so no setMode is needed. The character write leaves the cursor
// where it was.
TEST(DisplayAdapter, TextModesTakeEveryWriteHarmlessly) {
  DisplayAdapter d;
  d.writePixel(0, 0, 1);
  d.setCursor(10, 10);
  d.writeCharacter('A', 7, 100);
  EXPECT_EQ(d.readPixel(0, 0), 0);
  EXPECT_TRUE(d.pixels().empty());
  EXPECT_EQ(d.cursorColumn(), 10);
}

// The cell at pixel (x, row) shows the font's glyph for c in colour.
template <std::size_t N>
::testing::AssertionResult cellShows(const DisplayAdapter& d, int x, int row,
                                     std::span<const std::uint8_t, N> glyph, int colour) {
  // Bit 0x80 is the leftmost pixel and glyph row 0 the top one. Clear bits must read 0, so the
  // check also proves that the cell's old contents were erased. The cell must lie wholly on the
  // screen. N, taken from the glyph, is the number of rows.
  for (std::size_t g = 0; g < N; ++g)
    for (int i = 0; i < 8; ++i) {
      const int want = (glyph[g] & (0x80 >> i)) ? colour : 0;
      const int got = d.pixel(x + i, row + static_cast<int>(g));
      if (got != want)
        return ::testing::AssertionFailure()
               << "pixel (" << x + i << ", " << row + static_cast<int>(g) << ") is " << got;
    }
  return ::testing::AssertionSuccess();
}

TEST(WriteCharacter, PaintsWholeFourteenRowCellsInModeSixteen) {
  DisplayAdapter d;
  d.setMode(VideoMode{16});
  // Colour 9 under and around the cells shows both what is erased and what is left alone.
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 30; ++y) d.writePixel(x, y, 9);
  d.setCursor(1, 1);
  d.writeCharacter('M', 0x1C, 3);
  EXPECT_TRUE(cellShows(d, 8, 14, glyph8x14('M'), 12));
  EXPECT_TRUE(cellShows(d, 16, 14, glyph8x14('M'), 12));
  EXPECT_TRUE(cellShows(d, 24, 14, glyph8x14('M'), 12));
  // One pixel beyond each side of the run still has the old colour.
  EXPECT_EQ(d.pixel(7, 14), 9);
  EXPECT_EQ(d.pixel(32, 14), 9);
  EXPECT_EQ(d.pixel(8, 13), 9);
  EXPECT_EQ(d.pixel(8, 28), 9);
  // Writing characters does not advance the cursor, even with a count of 3.
  EXPECT_EQ(d.cursorColumn(), 1);
  EXPECT_EQ(d.cursorLine(), 1);
}

TEST(WriteCharacter, UsesEightRowCellsInTheTwoHundredLineModes) {
  for (int mode : {4, 6, 13, 14}) {
    DisplayAdapter d;
    d.setMode(VideoMode{mode});
    d.setCursor(2, 24);
    d.writeCharacter('g', 1, 1);
    EXPECT_TRUE(cellShows(d, 16, 192, glyph8x8('g'), 1)) << mode;
  }
}

// Given the same character at any pixel, drawCharacter should paint what
// the character service paints in a text cell of that mode.
TEST(DrawCharacter, PaintsTheModesGlyphAnywhere) {
  for (int mode : {16, 6, 4}) {
    DisplayAdapter d;
    d.setMode(VideoMode{mode});
    // Neither 13 nor 21 is a multiple of the cell size, so the glyph straddles text cells.
    d.drawCharacter(13, 21, 'W', 3);
    if (mode == 16) {
      EXPECT_TRUE(cellShows(d, 13, 21, glyph8x14('W'), 3));
    } else {
      // Mode 6 has one bit, so colour 3 is stored as 1.
      EXPECT_TRUE(cellShows(d, 13, 21, glyph8x8('W'), mode == 6 ? 1 : 3)) << mode;
    }
  }
}

// Many cells of one character at once must come out as drawCharacter at
// each corner in turn: pixels (over cells already painted, and clipped at
// every edge), dirty rectangle and change count.
TEST(DrawCharacter, ManyCornersAtOnceAreEachCornerInTurn) {
  for (int mode : {16, 6, 4}) {
    DisplayAdapter together;
    DisplayAdapter oneByOne;
    for (DisplayAdapter* d : {&together, &oneByOne}) {
      d->setMode(VideoMode{mode});
      // Puts a character in the top left cell first, so the corners at and near (0, 0) paint over
      // something.
      d->writeCharacterRepeated('#', 2, 1);
    }
    const int w = together.width();
    const int h = together.height();
    // The second corner overlaps the first, and (100, 50) returns near the end. Others are cut by
    // the left, right, top or bottom edge, and those at x -9 and x w, like the last, are wholly
    // outside.
    const std::vector<DisplayAdapter::CellCorner> corners = {
        {100, 50}, {104, 55}, {0, 0},        {w - 8, h - together.cellHeight()},
        {-3, 10},  {w - 5, 10}, {40, -6},    {40, h - 3},
        {-9, 10},  {w, 10},     {100, 50},   {-40000, 40000}};
    together.drawCharacters(corners, 'M', 7);
    for (const auto& c : corners) oneByOne.drawCharacter(c.x, c.topRow, 'M', 7);
    EXPECT_TRUE(std::ranges::equal(together.pixels(), oneByOne.pixels())) << mode;
    EXPECT_EQ(together.dirty(), oneByOne.dirty()) << mode;
    EXPECT_EQ(together.changeCount(), oneByOne.changeCount()) << mode;
  }
}

// An observer that keeps the pixels as they were each time it heard of a
// change.
struct PixelsSeen : DisplayObserver {
  explicit PixelsSeen(const DisplayAdapter& d) : display(d) {}
  void modeChanged() override {}
  void pixelsChanged() override {
    seen.emplace_back(display.pixels().begin(), display.pixels().end());
  }
  const DisplayAdapter& display;
  std::vector<std::vector<std::uint8_t>> seen;
};

// A sweep's markers: corners that come back again and again, near and over
// one another, some at the edges, in calls longer than the cells drawn
// together. Cells painted over later in the same call must still leave the
// pixels, the dirty rectangle, the change count and what an observer sees
// of drawCharacter at each corner in turn.
TEST(DrawCharacter, CornersPaintedAgainLaterInTheCallAreEachCornerInTurn) {
  for (int mode : {16, 6, 4}) {
    DisplayAdapter together;
    DisplayAdapter oneByOne;
    PixelsSeen togetherSeen(together);
    PixelsSeen oneByOneSeen(oneByOne);
    together.setObserver(&togetherSeen);
    oneByOne.setObserver(&oneByOneSeen);
    for (DisplayAdapter* d : {&together, &oneByOne}) {
      // setMode leaves the whole screen dirty; taking that makes the first painted cell the next
      // change to be announced.
      d->setMode(VideoMode{mode});
      d->takeDirty();
    }
    const int w = together.width();
    const int h = together.height();
    // The first cell, painted again within the call, is the first change
    // the observer hears of.
    std::vector<DisplayAdapter::CellCorner> corners = {{100, 50}, {104, 52}, {100, 50}};
    // Ten markers a gain, each moving a pixel now and then, as poles do.
    for (int gain = 0; gain < 90; ++gain)
      for (int pole = 0; pole < 10; ++pole)
        corners.push_back({pole * 61 - 4 + gain / (pole + 1) % 7, (pole * 37 + gain / 9) % (h + 4) - 2});
    corners.push_back({w - 8, h - together.cellHeight()});
    corners.push_back(corners.front());
    // A new colour each time, so the same corners change the picture again. Mode 6 stores 5, 6 and
    // 7 as 1, 0 and 1.
    for (int call = 0; call < 3; ++call) {
      together.drawCharacters(corners, 'X', 5 + call);
      for (const auto& c : corners) oneByOne.drawCharacter(c.x, c.topRow, 'X', 5 + call);
      EXPECT_TRUE(std::ranges::equal(together.pixels(), oneByOne.pixels())) << mode;
      EXPECT_EQ(together.dirty(), oneByOne.dirty()) << mode;
      EXPECT_EQ(together.changeCount(), oneByOne.changeCount()) << mode;
      // Not taking after the first call means the second adds to an already dirty rectangle and is
      // not announced. Taking after the second lets the third be announced.
      if (call == 1) {
        together.takeDirty();
        oneByOne.takeDirty();
      }
    }
    // One notice from the first call and one from the third.
    EXPECT_EQ(togetherSeen.seen.size(), 2u) << mode;
    EXPECT_EQ(togetherSeen.seen, oneByOneSeen.seen) << mode;
    // The observers are declared after the displays and so are destroyed before them; detaching
    // leaves no display with a pointer to a dead observer.
    together.setObserver(nullptr);
    oneByOne.setObserver(nullptr);
  }
}

TEST(WriteCharacter, StopsAtTheEndOfTheLineAndOffTheScreen) {
  DisplayAdapter d;
  d.setMode(VideoMode{16});
  d.setCursor(78, 0);
  d.writeCharacter(0xDB, 1, 5);
  d.setCursor(-3, 1);
  d.writeCharacter('Q', 1, 4);
  d.setCursor(0, 25);
  d.writeCharacter('Q', 1, 4);
  d.setCursor(0, -1);
  // Wrapping at 80 cells a line, this count would fill the whole screen from above.
  d.writeCharacter('Q', 1, 32767);
  d.setCursor(0, 0);
  d.writeCharacter('Q', 1, 0);
  for (int row = 14; row < 28; ++row)
    for (int x = 8; x < 640; ++x) EXPECT_EQ(d.pixel(x, row), 0) << x << "," << row;
  // ASSERT stops at the first wrong pixel here, where a failure could otherwise print a message
  // for each of some 200,000.
  for (int row = 28; row < 350; ++row)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(d.pixel(x, row), 0) << x << "," << row;
  EXPECT_TRUE(cellShows(d, 0, 14, glyph8x14('Q'), 1));
}

// Bright colours add 0x55 to each part, so 0xAA becomes 0xFF and 0 becomes 0x55. Colour 6 is the
// exception among the dark ones: its green is 0x55, which makes it brown and not dark yellow.
TEST(Palette, ModeSixteenShowsTheStandardSixteenColours) {
  DisplayAdapter d;
  d.setMode(VideoMode{16});
  const auto p = d.rgbPalette();
  EXPECT_EQ(p[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(p[1], (Rgb{0, 0, 0xAA}));
  EXPECT_EQ(p[6], (Rgb{0xAA, 0x55, 0}));
  EXPECT_EQ(p[7], (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(p[8], (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(p[13], (Rgb{0xFF, 0x55, 0xFF}));
  EXPECT_EQ(p[14], (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(p[15], (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Palette, ModeSixIsBlackAndWhite) {
  DisplayAdapter d;
  d.setMode(VideoMode{6});
  EXPECT_EQ(d.rgbPalette()[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(d.rgbPalette()[1], (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Palette, ModeFourShowsTheBackgroundAndTheSelectedPalette) {
  DisplayAdapter d;
  d.setMode(VideoMode{4});
  // The palette's white is the light grey of 0xAA; full white appears when the colours are
  // brightened below.
  const Rgb black{0, 0, 0}, cyan{0, 0xAA, 0xAA}, magenta{0xAA, 0, 0xAA}, white{0xAA, 0xAA, 0xAA};
  const Rgb green{0, 0xAA, 0}, red{0xAA, 0, 0}, brown{0xAA, 0x55, 0}, blue{0, 0, 0xAA};
  // Asks the display again at each call and copies the result, so every check sees the palette as
  // it is then.
  auto colours = [&] {
    const auto p = d.rgbPalette();
    return std::vector<Rgb>(p.begin(), p.end());
  };
  EXPECT_EQ(colours(), (std::vector<Rgb>{black, cyan, magenta, white}));
  // The first argument chooses what is set: 1 the palette, 0 the background. Each of these calls
  // changes its own part and must leave the other as it was.
  d.setPalette(1, 0);
  EXPECT_EQ(colours(), (std::vector<Rgb>{black, green, red, brown}));
  d.setPalette(0, 1);
  EXPECT_EQ(colours(), (std::vector<Rgb>{blue, green, red, brown}));
  d.setPalette(1, 1);
  EXPECT_EQ(colours(), (std::vector<Rgb>{blue, cyan, magenta, white}));
  // Here 0x10 sets background 0 and brightens the other three: cyan 0, AA, AA becomes 55, FF, FF.
  d.setPalette(0, 0x10);
  EXPECT_EQ(colours(),
            (std::vector<Rgb>{black, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}));
}

// Counts the two kinds of notice separately, so a test can tell which one a call caused.
struct CountingObserver : DisplayObserver {
  void modeChanged() override { ++modes; }
  void pixelsChanged() override { ++pixels; }
  int modes = 0;
  int pixels = 0;
};

TEST(Observer, HearsModeChangesAndTheFirstChangeAfterEachTake) {
  DisplayAdapter d;
  CountingObserver seen;
  d.setObserver(&seen);
  d.setMode(VideoMode{16});
  EXPECT_EQ(seen.modes, 1);
  // Right and bottom are exclusive, so a mode change marks exactly the whole 640 by 350 screen.
  EXPECT_EQ(d.takeDirty(), (DirtyRect{0, 0, 640, 350}));
  const auto before = d.changeCount();
  for (int i = 0; i < 100; ++i) d.writePixel(10 + i, 20, 3);
  d.writePixel(5, 30, 3);
  // Off the screen, so it adds nothing to the count or the rectangle below.
  d.writePixel(1000, 30, 3);
  EXPECT_EQ(seen.pixels, 1);
  // The 100 pixels of the row and the one at (5, 30).
  EXPECT_EQ(d.changeCount() - before, 101u);
  // The row spans x 10 to 109 and the single pixel is at x 5, row 30; with exclusive ends the
  // union is 5, 20, 110, 31.
  EXPECT_EQ(d.takeDirty(), (DirtyRect{5, 20, 110, 31}));
  EXPECT_TRUE(d.dirty().empty());
  d.setCursor(2, 2);
  d.writeCharacter('A', 1, 2);
  EXPECT_EQ(seen.pixels, 2);
  EXPECT_EQ(d.dirty(), (DirtyRect{16, 28, 32, 42}));
  d.setPalette(0, 3);
  // A palette change repaints no pixel but alters every colour shown, and is told as a mode
  // change.
  EXPECT_EQ(seen.modes, 2);
  d.setObserver(nullptr);
  d.setMode(VideoMode{4});
  // The detached observer hears nothing of the last setMode.
  EXPECT_EQ(seen.modes, 2);
}

// writeGlyph against the block write it stands for: the glyph expanded to
// one colour per pixel (set bits in the colour, clear bits 0) and written
// column by column from the bottom row up. Both start from the same noisy
// screen; every position around the edges, partly and wholly off.
class GlyphBlocks : public ::testing::TestWithParam<int> {};

TEST_P(GlyphBlocks, MatchTheColumnBlockWrite) {
  DisplayAdapter fast, block;
  fast.setMode(VideoMode{GetParam()});
  block.setMode(VideoMode{GetParam()});
  for (DisplayAdapter* d : {&fast, &block})
    for (int r = 0; r < d->height(); r += 3)
      for (int c = r % 5; c < d->width(); c += 4) d->writePixel(c, r, c + r);
  const int w = fast.width();
  const int h = fast.height();
  const int ch = fast.cellHeight();
  // At -8 the glyph is just off the left edge, and at -7 one column shows. At w - 8 it just fits,
  // and at w - 7 it loses one column. The rows test the same limits, and the extremes are the ends
  // of the 16-bit range.
  const std::vector<int> xs = {-32768, -9,    -8,    -7,    -1,    0, 1,
                               100,    w - 9, w - 8, w - 7, w - 1, w, 32767};
  const std::vector<int> ys = {-32768, -ch, -ch + 1, -3, 0, 5, h - ch, h - ch + 1, h - 1, h, 32767};
  int k = 0;
  for (int x : xs)
    for (int y : ys) {
      // Steps through the characters 33 to 255 without a repeat over the 154 positions, as 37 and
      // 223 share no factor.
      const auto c = static_cast<unsigned char>(33 + (k * 37) % 223);
      // Runs from -3 to 36, so negative and too large colours must be masked alike by both calls.
      const int colour = (k * 7) % 40 - 3;
      ++k;
      const std::span<const std::uint8_t> glyph = glyphFor(c, ch);
      // Sixteen entries for each of the eight columns, whatever the cell height; the 16 passed
      // below is this stride.
      std::int16_t colours[8 * 16] = {};
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < ch; ++j)
          colours[i * 16 + j] = (glyph[static_cast<std::size_t>(ch - 1 - j)] & (0x80 >> i))
                                    ? static_cast<std::int16_t>(colour)
                                    : std::int16_t{0};
      // Starts an empty rectangle, so the comparison covers this one write. The pixels are left as
      // they are and build up on both displays.
      fast.takeDirty();
      block.takeDirty();
      const auto before = fast.changeCount();
      const auto beforeBlock = block.changeCount();
      fast.writeGlyph(x, y, glyph, colour);
      // The block is placed by its bottom row, the glyph by its top: y 0 with 14 rows starts at
      // row 13.
      block.writeColumnsUpward(x, y + ch - 1, 8, ch, colours, 16);
      SCOPED_TRACE("x " + std::to_string(x) + " y " + std::to_string(y));
      ASSERT_TRUE(std::ranges::equal(fast.pixels(), block.pixels()));
      EXPECT_EQ(fast.dirty(), block.dirty());
      EXPECT_EQ(fast.changeCount() - before, block.changeCount() - beforeBlock);
    }
}

// Mode 2 is text, where there are no pixels and both calls must change nothing.
INSTANTIATE_TEST_SUITE_P(Modes, GlyphBlocks, ::testing::Values(4, 6, 13, 16, 2),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

TEST(RepeatedCharacter, IsTheSameAsThatManyWrites) {
  // The first and last columns, then one just beyond each side.
  for (int column : {0, 79, 80, -1}) {
    for (int times : {0, 1, 3}) {
      DisplayAdapter once, many;
      once.setMode(VideoMode{16});
      many.setMode(VideoMode{16});
      once.takeDirty();
      many.takeDirty();
      for (DisplayAdapter* d : {&once, &many}) {
        // This pixel lies inside the cell for columns 0 and 79, so there is something to paint
        // over; for 80 and -1 it is off the screen too.
        d->writePixel(column * 8 + 3, 5, 9);
        d->setCursor(column, 0);
      }
      const auto before = once.changeCount();
      const auto beforeMany = many.changeCount();
      // The repeats all fall on one cell, so the pixels match after one pass. The change count
      // must still come out as if each write had been made, and zero times must change nothing.
      once.writeCharacterRepeated('A', 6, times);
      for (int t = 0; t < times; ++t) many.writeCharacter('A', 6, 1);
      EXPECT_TRUE(std::ranges::equal(once.pixels(), many.pixels()));
      EXPECT_EQ(once.dirty(), many.dirty());
      EXPECT_EQ(once.changeCount() - before, many.changeCount() - beforeMany);
    }
  }
}

}  // namespace
}  // namespace rl::adapter
