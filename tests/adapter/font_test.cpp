// Properties every glyph of both cell sizes must have; the glyph shapes
// themselves are checked by eye on the sheet scripts/font-sheet renders.
#include "adapter/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace {

using rl::adapter::eachSetPixel;
using rl::adapter::glyph8x14;
using rl::adapter::glyph8x8;

struct Size {
  const char* name;
  int height;
  std::vector<std::uint8_t> (*rows)(unsigned char);
};

template <std::size_t H>
std::vector<std::uint8_t> copy(std::span<const std::uint8_t, H> s) {
  return {s.begin(), s.end()};
}

const Size kSizes[] = {
    {"8x8", 8, [](unsigned char c) { return copy(glyph8x8(c)); }},
    {"8x14", 14, [](unsigned char c) { return copy(glyph8x14(c)); }},
};

int litPixels(const std::vector<std::uint8_t>& rows) {
  int n = 0;
  for (auto r : rows) n += std::popcount(r);
  return n;
}

TEST(Font, PrintableCharactersAreDrawnAndTheRestAreBlank) {
  for (const Size& size : kSizes) {
    for (int c = 0; c < 256; ++c) {
      const auto rows = size.rows(static_cast<unsigned char>(c));
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(size.height));
      if (c > 32 && c < 127) {
        EXPECT_GT(litPixels(rows), 0) << size.name << " char " << c;
      } else {
        EXPECT_EQ(litPixels(rows), 0) << size.name << " char " << c;
      }
    }
  }
}

TEST(Font, NoTwoPrintableGlyphsAreAlike) {
  for (const Size& size : kSizes) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int c = 33; c < 127; ++c) {
      EXPECT_TRUE(seen.insert(size.rows(static_cast<unsigned char>(c))).second)
          << size.name << " '" << static_cast<char>(c) << "' repeats an earlier glyph";
    }
  }
}

// Glyphs keep to columns 0..6 so neighbouring cells are always separated.
TEST(Font, RightmostColumnIsBlank) {
  for (const Size& size : kSizes) {
    for (int c = 0; c < 256; ++c) {
      for (auto row : size.rows(static_cast<unsigned char>(c))) {
        EXPECT_EQ(row & 0x01, 0) << size.name << " char " << c;
      }
    }
  }
}

// Axis labels start a digit's cell at the tick's pixel column and the grid
// line is drawn through that column afterwards, so digits leave column 0
// blank and the line never covers one of their strokes.
TEST(Font, DigitsLeaveTheLeftmostColumnBlank) {
  for (const Size& size : kSizes) {
    for (unsigned char c = '0'; c <= '9'; ++c) {
      for (auto row : size.rows(c)) {
        EXPECT_EQ(row & 0x80, 0) << size.name << " '" << c << "'";
      }
    }
  }
}

// 8x14 keeps its top and bottom rows free so stacked lines never touch.
TEST(Font, TallCellsKeepTheirTopAndBottomRowsFree) {
  for (int c = 0; c < 256; ++c) {
    const auto g = glyph8x14(static_cast<unsigned char>(c));
    EXPECT_EQ(g[0], 0) << c;
    EXPECT_EQ(g[13], 0) << c;
  }
}

struct Extent {
  int left = 8, right = -1, top = 99, bottom = -1;
};

Extent extentOf(const std::vector<std::uint8_t>& rows) {
  Extent e;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int col = 0; col < 8; ++col) {
      if (rows[r] & (0x80 >> col)) {
        e.left = std::min(e.left, col);
        e.right = std::max(e.right, col);
        e.top = std::min(e.top, r);
        e.bottom = std::max(e.bottom, r);
      }
    }
  }
  return e;
}

// Markers are drawn with their cell centred on a point of the plot, so their
// ink must be balanced about column 3 and sit in the middle of the cell.
TEST(Font, MarkersAreCentred) {
  for (const Size& size : kSizes) {
    for (unsigned char c : {'X', '0', '*'}) {
      const auto rows = size.rows(c);
      const Extent e = extentOf(rows);
      const double midCol = (e.left + e.right) / 2.0;
      const double midRow = (e.top + e.bottom) / 2.0;
      const double cellMid = (size.height - 1) / 2.0;
      EXPECT_NEAR(midCol, 3.0, 1.0) << size.name << " '" << c << "'";
      EXPECT_NEAR(midRow, cellMid, 1.0) << size.name << " '" << c << "'";
      // Neither a sliver nor reaching the cell's bottom row.
      EXPECT_GE(e.right - e.left, 4) << size.name << " '" << c << "'";
      EXPECT_LT(e.bottom, size.height - 1) << size.name << " '" << c << "'";

      // Ink is mirror-balanced left to right about column 3.
      int left = 0, right = 0;
      for (auto row : rows) {
        for (int col = 0; col < 3; ++col) left += (row >> (7 - col)) & 1;
        for (int col = 4; col < 7; ++col) right += (row >> (7 - col)) & 1;
      }
      EXPECT_EQ(left, right) << size.name << " '" << c << "'";
    }
  }
}

// A y-axis label is centred on its tick: the lower edge of its cell is at
// tick y - ch/2, so the cell's top row is at tick y + ch/2 - 1 and the
// horizontal grid line through the tick crosses glyph row ch/2 - 1 (row 3 of
// an 8x8 cell, row 6 of an 8x14 cell). The minus sign is a single bar in
// columns 1..5 on the row just below, where the line cannot hide it, and the
// bar of '+' shares that row.
TEST(Font, MinusSitsJustBelowALabelsCentreLine) {
  for (const Size& size : kSizes) {
    const int centreLine = size.height / 2 - 1;
    const int bar = size.height == 8 ? 4 : 7;
    EXPECT_EQ(bar, centreLine + 1) << size.name;

    const auto minus = size.rows('-');
    const Extent e = extentOf(minus);
    EXPECT_EQ(e.top, bar) << size.name;
    EXPECT_EQ(e.bottom, bar) << size.name;
    EXPECT_EQ(e.left, 1) << size.name;
    EXPECT_EQ(e.right, 5) << size.name;
    EXPECT_EQ(minus[bar], 0x7c) << size.name;
    EXPECT_EQ(minus[centreLine], 0) << size.name;

    const auto plus = size.rows('+');
    EXPECT_EQ(plus[bar], 0x7c) << size.name;
    for (int r = 0; r < size.height; ++r) {
      if (r != bar) {
        EXPECT_NE(plus[r], 0x7c) << size.name << " row " << r;
      }
    }
  }
}

// The walk every glyph painter shares: the set pixels of each row from
// the top, bit 7 leftmost, and nothing else.
TEST(GlyphWalk, VisitsTheSetPixelsRowByRowFromTheTopLeftmostFirst) {
  const std::uint8_t rows[] = {0x81, 0x00, 0x30};
  std::vector<std::pair<int, int>> visited;
  eachSetPixel(rows, [&](int column, int row) { visited.emplace_back(column, row); });
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{0, 0}, {7, 0}, {2, 2}, {3, 2}}));
  int lit = 0;
  eachSetPixel(glyph8x14('W'), [&](int, int) { ++lit; });
  int bits = 0;
  for (std::uint8_t r : glyph8x14('W')) bits += std::popcount(r);
  EXPECT_EQ(lit, bits);
}

}  // namespace
