// Graphic text against two straightforward renderings of the procedure it
// stands for: every character painted into the scratch cell, the cell copied
// to its place, the scratch cell cleared, and once more at the end.
//   - through the layer's own cell primitives (setCursor, writeCells, copyCellToPixels),
//     which must agree on everything an observer of the display can see,
//     including the change count;
//   - pixel by pixel with readPixel and writePixel only, which must agree on
//     the pixels, the cursor and the dirty rectangle.
// Each rendering starts from the same noisy screen (so colour-0 pixels of a
// copied cell show), and the screens are compared after every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot_rig.h"

namespace rl::testing {
namespace {

using plot::PlotLayer;

void viaCellPrimitives(PlotRig& rig, std::int16_t n, std::string_view text, std::int16_t colour,
                       std::int16_t x, std::int16_t y, std::int16_t direction) {
  const PlotLayer& p = rig.plot;
  plot::DisplayCanvas& s = rig.screen;
  const plot::ModeRow row = p.currentRow();
  const std::int16_t scratch = plot::codeOf(p.screenMode()) <= 5 ? 39 : 79;
  const int count = std::min<int>(n, static_cast<int>(text.size()));
  for (int j = 0; j < count; ++j) {
    int tx = x;
    int ty = y;
    if (direction == 0) tx += j * row.cellWidth;
    if (direction > 0) ty += j * row.cellHeight;
    if (direction < 0) ty -= j * row.cellHeight;
    s.setCursor(scratch, 24);
    s.writeCells(static_cast<unsigned char>(text[static_cast<std::size_t>(j)]), colour, 1);
    s.setCursor(0, 22);
    s.copyCellToPixels(scratch, 24, plot::saturateTo16Bits(tx), plot::saturateTo16Bits(ty));
    s.setCursor(scratch, 24);
    s.writeCells(' ', 0, 1);
  }
  s.setCursor(scratch, 24);
  s.writeCells(' ', 0, 1);
}

void pixelByPixel(PlotRig& rig, std::int16_t n, std::string_view text, std::int16_t colour,
                  std::int16_t x, std::int16_t y, std::int16_t direction) {
  const PlotLayer& p = rig.plot;
  adapter::DisplayAdapter& d = rig.display;
  const plot::ModeRow row = p.currentRow();
  const int scratch = plot::codeOf(p.screenMode()) <= 5 ? 39 : 79;
  const int topPixelRow = p.topPixelRow();
  const int cw = row.cellWidth;
  const int ch = row.cellHeight;
  const int count = std::min<int>(n, static_cast<int>(text.size()));
  for (int j = 0; j < count; ++j) {
    int tx = x;
    int ty = y;
    if (direction == 0) tx += j * cw;
    if (direction > 0) ty += j * ch;
    if (direction < 0) ty -= j * ch;
    tx = plot::saturateTo16Bits(tx);
    ty = plot::saturateTo16Bits(ty);
    d.setCursor(scratch, 0);
    d.writeCharacter(static_cast<unsigned char>(text[static_cast<std::size_t>(j)]), colour, 1);
    int cell[16][16] = {};
    for (int i = 0; i < cw; ++i)
      for (int k = 0; k < ch; ++k)
        cell[i][k] = d.readPixel(scratch * cw + i, topPixelRow - (24 * ch + k));
    for (int i = 0; i < cw; ++i)
      for (int k = 0; k < ch; ++k) d.writePixel(tx + i, topPixelRow - (ty + k), cell[i][k]);
    d.writeCharacter(' ', 0, 1);
  }
  d.setCursor(scratch, 0);
  d.writeCharacter(' ', 0, 1);
}

struct Seen : adapter::DisplayObserver {
  void modeChanged() override {}
  void pixelsChanged() override { ++pixels; }
  int pixels = 0;
};

struct Screen {
  PlotRig rig;
  Seen seen;
  explicit Screen(std::int16_t code) : rig(code) {
    // Noise on every pixel, the scratch cell included.
    std::uint32_t s = 12345;
    for (int r = 0; r < rig.display.height(); ++r)
      for (int c = 0; c < rig.display.width(); ++c) {
        s = s * 1103515245u + 12345u;
        if ((s >> 16) % 3 == 0) rig.display.writePixel(c, r, static_cast<int>(s >> 24));
      }
    rig.display.takeDirty();
    rig.display.setObserver(&seen);
  }
};

struct Call {
  std::int16_t n;
  std::string text;
  std::int16_t colour;
  int x;  // may be given relative to the screen's width / top (see place)
  int y;
  std::int16_t direction;
};

// Positions over the whole screen and beyond: inside, on each edge and
// corner partly off, wholly off by one pixel, over the scratch cell, and at
// the 16-bit limits.
std::vector<std::pair<int, int>> positions(const PlotRig& rig) {
  const int w = rig.display.width() > 0 ? rig.display.width() : 640;
  const int top = rig.plot.topPixelRow();
  const int ch = std::max<int>(rig.plot.currentRow().cellHeight, 1);
  const int sx = (plot::codeOf(rig.plot.screenMode()) <= 5 ? 39 : 79) * 8;
  return {{0, 0},
          {123, 45},
          {-3, 17},
          {-7, 17},
          {-8, 17},
          {w - 8, 20},
          {w - 5, 20},
          {w - 1, 20},
          {w, 20},
          {50, -5},
          {50, -ch + 1},
          {50, -ch},
          {60, top - ch + 1},
          {60, top - 2},
          {60, top},
          {60, top + 1},
          {-2, -3},
          {w - 3, top - 1},
          {sx, top - ch + 1},
          {sx - 4, top - ch + 4},
          {sx + 3, top - 2},
          {sx - 12, top - ch - 6},
          {32767, -32768},
          {32763, 10},
          {-32768, 32767},
          {-32768, -32768},
          {32767, 32767},
          {10, 32760}};
}

std::vector<Call> calls(const PlotRig& rig) {
  const std::vector<std::string> texts = {
      "*", "A", "Wq~", std::string("\x01\x7f\xff ", 4), "+-.0123456789", "gjpqy|_"};
  const std::vector<std::int16_t> colours = {0, 1, 3, 7, 13, 15, -1, 255, 300};
  const std::vector<std::int16_t> directions = {0, 1, -3};
  std::vector<Call> out;
  std::size_t k = 0;
  for (const auto& [x, y] : positions(rig))
    for (std::int16_t direction : directions)
      for (std::size_t t = 0; t < texts.size(); ++t, ++k) {
        const std::int16_t colour = colours[k % colours.size()];
        out.push_back(
            {static_cast<std::int16_t>(texts[t].size()), texts[t], colour, x, y, direction});
      }
  // Counts that are not the text's length.
  out.push_back({0, "ABC", 5, 100, 100, 0});
  out.push_back({-4, "ABC", 5, 100, 100, 0});
  out.push_back({2, "ABC", 9, 100, 100, 0});
  out.push_back({9, "ABC", 9, 100, 100, 1});
  return out;
}

// Every character code, 0 to 255, in a row that runs off the right edge.
std::vector<Call> everyCharacter() {
  std::string all(256, ' ');
  for (int c = 0; c < 256; ++c) all[static_cast<std::size_t>(c)] = static_cast<char>(c);
  std::vector<Call> out;
  for (int start = 0; start < 256; start += 64)
    out.push_back({64, all.substr(static_cast<std::size_t>(start), 64),
                   static_cast<std::int16_t>(start / 64 + 1), 3, 20 + start / 4, 0});
  out.push_back({256, all, 6, 1, 150, 0});
  return out;
}

class GraphicTextEquivalence : public ::testing::TestWithParam<std::int16_t> {};

TEST_P(GraphicTextEquivalence, MatchesTheLiteralProcedureEverywhere) {
  const std::int16_t code = GetParam();
  Screen fast(code), cells(code), pixels(code);
  ASSERT_EQ(fast.rig.display.pixels().size(), pixels.rig.display.pixels().size());
  std::vector<Call> all = calls(fast.rig);
  for (const Call& c : everyCharacter()) all.push_back(c);
  int number = 0;
  for (const Call& c : all) {
    SCOPED_TRACE("call " + std::to_string(number++) + " x " + std::to_string(c.x) + " y " +
                 std::to_string(c.y) + " dir " + std::to_string(c.direction) + " colour " +
                 std::to_string(c.colour));
    const auto x = plot::saturateTo16Bits(c.x);
    const auto y = plot::saturateTo16Bits(c.y);
    const auto beforeFast = fast.rig.display.changeCount();
    const auto beforeCells = cells.rig.display.changeCount();
    fast.rig.plot.drawText(c.n, c.text, c.colour, x, y, c.direction);
    viaCellPrimitives(cells.rig, c.n, c.text, c.colour, x, y, c.direction);
    pixelByPixel(pixels.rig, c.n, c.text, c.colour, x, y, c.direction);

    const auto& d = fast.rig.display;
    ASSERT_TRUE(std::ranges::equal(d.pixels(), cells.rig.display.pixels()));
    ASSERT_TRUE(std::ranges::equal(d.pixels(), pixels.rig.display.pixels()));
    for (const Screen* other : {&cells, &pixels}) {
      EXPECT_EQ(d.cursorColumn(), other->rig.display.cursorColumn());
      EXPECT_EQ(d.cursorLine(), other->rig.display.cursorLine());
      EXPECT_EQ(d.dirty(), other->rig.display.dirty());
      EXPECT_EQ(fast.seen.pixels, other->seen.pixels);
    }
    EXPECT_EQ(d.changeCount() - beforeFast, cells.rig.display.changeCount() - beforeCells);
    // A presenter takes the rectangle now and then: the next call must
    // notify it again, once.
    if (number % 3 == 0) {
      fast.rig.display.takeDirty();
      cells.rig.display.takeDirty();
      pixels.rig.display.takeDirty();
    }
  }
}

// The 4-colour, 2-colour and 16-colour modes the program plots in, and the
// others a mode code can select (text modes and the 320-pixel 16-colour mode
// whose scratch column lies beyond its 40 columns).
INSTANTIATE_TEST_SUITE_P(Codes, GraphicTextEquivalence,
                         ::testing::Values<std::int16_t>(4, 5, 6, 13, 14, 15, 16, 1, 7, 8),
                         [](const auto& info) { return "Code" + std::to_string(info.param); });

// A set of character markers plotted at once must leave the screen as one
// drawText call per marker leaves it, centred on its point: pixels, cursor,
// dirty rectangle, change count and the observer's notices, after every set.
// The sets cross the scratch cell, the edges and the 16-bit limits, and hold
// points that are not numbers.
class MarkerSetEquivalence : public ::testing::TestWithParam<std::int16_t> {};

TEST_P(MarkerSetEquivalence, MatchesADrawTextCallPerMarker) {
  const std::int16_t code = GetParam();
  Screen together(code), oneByOne(code);
  for (Screen* s : {&together, &oneByOne})
    s->rig.frame(0, 10, 0, 10, 0.0f, 10.0f, 0.0f, 10.0f);  // world x, y on pixel x, y
  const plot::ModeRow row = together.rig.plot.currentRow();
  std::vector<float> xs, ys;
  for (const auto& [x, y] : positions(together.rig)) {
    xs.push_back(static_cast<float>(x + row.cellWidth / 2));
    ys.push_back(static_cast<float>(y + row.cellHeight / 2));
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  xs.insert(xs.begin() + 3, nan);
  ys.insert(ys.begin() + 3, 40.0f);
  const std::vector<std::int16_t> markers = {'*', 'X', 0, 126, '+'};
  const std::vector<std::int16_t> colours = {1, 3, 15, 0, 300};
  for (std::size_t m = 0; m < markers.size(); ++m) {
    // Sets of one point, of a few, and of all of them.
    for (std::size_t size : {std::size_t{1}, std::size_t{5}, xs.size()}) {
      for (std::size_t first = 0; first + size <= xs.size(); first += size) {
        SCOPED_TRACE("marker " + std::to_string(markers[m]) + " points " + std::to_string(first) +
                     " to " + std::to_string(first + size));
        const std::span<const float> x(xs.data() + first, size);
        const std::span<const float> y(ys.data() + first, size);
        const auto before = together.rig.display.changeCount();
        const auto beforeOne = oneByOne.rig.display.changeCount();
        together.rig.plot.setPen(plot::kSolidLine, 2, markers[m], colours[m]);
        together.rig.plot.plotPoints(plot::Join::MarkersOnly, static_cast<std::int16_t>(size), x,
                                     y);
        const char glyph = static_cast<char>(markers[m]);
        for (std::size_t i = 0; i < size; ++i) {
          if (std::isnan(x[i]) || std::isnan(y[i])) continue;
          PlotLayer& p = oneByOne.rig.plot;
          p.drawText(1, std::string_view(&glyph, 1), colours[m],
                     plot::saturateTo16Bits(p.columnOf(x[i]) - row.cellWidth / 2),
                     plot::saturateTo16Bits(p.yOf(y[i]) - row.cellHeight / 2), 0);
        }
        const adapter::DisplayAdapter& d = together.rig.display;
        const adapter::DisplayAdapter& e = oneByOne.rig.display;
        ASSERT_TRUE(std::ranges::equal(d.pixels(), e.pixels()));
        EXPECT_EQ(d.cursorColumn(), e.cursorColumn());
        EXPECT_EQ(d.cursorLine(), e.cursorLine());
        EXPECT_EQ(d.dirty(), e.dirty());
        EXPECT_EQ(d.changeCount() - before, e.changeCount() - beforeOne);
        EXPECT_EQ(together.seen.pixels, oneByOne.seen.pixels);
        if (first % 2 == 0) {
          together.rig.display.takeDirty();
          oneByOne.rig.display.takeDirty();
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, MarkerSetEquivalence,
                         ::testing::Values<std::int16_t>(4, 6, 16, 13, 15, 1),
                         [](const auto& info) { return "Code" + std::to_string(info.param); });

}  // namespace
}  // namespace rl::testing
