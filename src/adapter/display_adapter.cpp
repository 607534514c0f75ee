#include "adapter/display_adapter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "adapter/font.h"

namespace rl::adapter {
namespace {

constexpr std::array<Rgb, 16> kPc16{{{0x00, 0x00, 0x00},
                                     {0x00, 0x00, 0xAA},
                                     {0x00, 0xAA, 0x00},
                                     {0x00, 0xAA, 0xAA},
                                     {0xAA, 0x00, 0x00},
                                     {0xAA, 0x00, 0xAA},
                                     {0xAA, 0x55, 0x00},
                                     {0xAA, 0xAA, 0xAA},
                                     {0x55, 0x55, 0x55},
                                     {0x55, 0x55, 0xFF},
                                     {0x55, 0xFF, 0x55},
                                     {0x55, 0xFF, 0xFF},
                                     {0xFF, 0x55, 0x55},
                                     {0xFF, 0x55, 0xFF},
                                     {0xFF, 0xFF, 0x55},
                                     {0xFF, 0xFF, 0xFF}}};

struct ModeShape {
  int width;
  int height;
  int colourBits;
  int textColumns;
  int cellHeight;
};

// The shape of every mode shown; a mode not listed is shown as mode 2.
bool shapeOf(int mode, ModeShape& shape) {
  switch (mode) {
    case 0:
    case 1:
      shape = {0, 0, 4, 40, 8};
      return true;
    case 2:
    case 3:
    case 7:
      shape = {0, 0, 4, 80, 8};
      return true;
    case 4:
    case 5:
      shape = {320, 200, 2, 40, 8};
      return true;
    case 6:
      shape = {640, 200, 1, 80, 8};
      return true;
    case 13:
      shape = {320, 200, 4, 40, 8};
      return true;
    case 14:
      shape = {640, 200, 4, 80, 8};
      return true;
    case 15:
    case 16:
      shape = {640, 350, 4, 80, 14};
      return true;
    default:
      return false;
  }
}

}  // namespace

DisplayAdapter::DisplayAdapter() {
  setMode(VideoMode::Text80);
}

void DisplayAdapter::setMode(VideoMode requested) {
  ModeShape shape{};
  int mode = static_cast<int>(requested);
  if (!shapeOf(mode, shape)) {
    mode = static_cast<int>(VideoMode::Text80);
    shapeOf(mode, shape);
  }
  mode_ = mode;
  width_ = shape.width;
  height_ = shape.height;
  colourBits_ = shape.colourBits;
  colourMask_ = (1 << shape.colourBits) - 1;
  textColumns_ = shape.textColumns;
  cellHeight_ = shape.cellHeight;
  cursorColumn_ = 0;
  cursorLine_ = 0;
  background_ = 0;
  paletteSelect_ = 1;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  updatePalette();
  ++changes_;
  dirty_ = {0, 0, width_, height_};
  if (observer_) observer_->modeChanged();
}

void DisplayAdapter::updatePalette() {
  rgb_ = kPc16;
  if (mode_ == 6) {
    rgb_[1] = kPc16[15];
  } else if (mode_ == 4 || mode_ == 5) {
    const int bright = (background_ & 0x10) ? 8 : 0;
    rgb_[0] = kPc16[background_ & 0x0F];
    const std::array<int, 3> inks = mode_ == 5       ? std::array<int, 3>{3, 4, 7}
                                    : paletteSelect_ ? std::array<int, 3>{3, 5, 7}
                                                     : std::array<int, 3>{2, 4, 6};
    for (int i = 0; i < 3; ++i) rgb_[static_cast<std::size_t>(i + 1)] = kPc16[inks[i] + bright];
  }
}

void DisplayAdapter::setPalette(int subFunction, int value) {
  if (subFunction == 0) {
    background_ = value & 0x1F;
  } else if (subFunction == 1) {
    paletteSelect_ = value & 1;
  } else {
    return;
  }
  updatePalette();
  if (observer_) observer_->modeChanged();
}

// Each glyph row as eight bytes, 0xFF where the bit is set, leftmost first.
constexpr std::array<std::uint64_t, 256> kRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned i = 0; i < 8; ++i)
      if (glyphSets(static_cast<std::uint8_t>(bits), static_cast<int>(i)))
        masks[bits] |= std::uint64_t{0xFF} << (8 * i);
  return masks;
}();

namespace {

// One glyph row of eight pixels at `at`, `value` holding them leftmost in
// its lowest byte (a row mask of kRowMasks and-ed with the ink).
void storeRow(std::uint8_t* at, std::uint64_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &value, sizeof value);
  } else {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}


// The last of up to kCells cells at each corner, found by an open-addressed
// table of twice as many places (a corner's key is its pixel's index + 1,
// so 0 marks a free place).
class LastAtCorner {
 public:
  static constexpr std::size_t kCells = 128;
  void note(std::uint32_t key, std::size_t cell) {
    Place& p = find(key + 1);
    p.key = key + 1;
    p.cell = static_cast<std::uint32_t>(cell);
  }
  bool isLast(std::uint32_t key, std::size_t cell) { return find(key + 1).cell == cell; }

 private:
  struct Place {
    std::uint32_t key = 0;
    std::uint32_t cell = 0;
  };
  static constexpr std::size_t kPlaces = 2 * kCells;
  Place& find(std::uint32_t key) {
    std::size_t at = (key * 0x9E3779B1u) >> 24;  // 8 bits: kPlaces
    while (places_[at].key != 0 && places_[at].key != key) at = (at + 1) % kPlaces;
    return places_[at];
  }
  std::array<Place, kPlaces> places_{};
};
}  // namespace

void DisplayAdapter::paintCell(int cellX, int cellY, std::span<const std::uint8_t> glyph,
                               std::uint8_t colour) {
  const int rows = static_cast<int>(glyph.size());
  const int x1 = std::min(cellX + 8, width_);
  const int y0 = std::max(cellY, 0);
  const int y1 = std::min(cellY + rows, height_);
  if (cellX < 0 || x1 <= cellX || y1 <= y0) return;
  const std::size_t stride = static_cast<std::size_t>(width_);
  std::uint8_t* base = pixels_.data();
  const std::uint64_t ink = std::uint64_t{colour} * 0x0101010101010101u;
  if (colour == 0 && x1 - cellX == 8) {
    // Colour 0 paints every pixel 0 whatever the glyph (a cleared cell).
    for (int y = y0; y < y1; ++y)
      std::memset(base + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(cellX), 0,
                  8);
    markDirty(cellX, y0, x1, y1);
    return;
  }
  for (int y = y0; y < y1; ++y) {
    const unsigned bits = glyph[static_cast<std::size_t>(y - cellY)];
    std::uint8_t* row = base + static_cast<std::size_t>(y) * stride;
    if (x1 - cellX == 8) {
      storeRow(row + cellX, kRowMasks[bits] & ink);
    } else {
      for (int x = cellX; x < x1; ++x)
        row[x] = glyphSets(static_cast<std::uint8_t>(bits), x - cellX) ? colour : std::uint8_t{0};
    }
  }
  markDirty(cellX, y0, x1, y1);
}

void DisplayAdapter::writeColumnsUpward(int x, int bottomRow, int w, int h,
                                        const std::int16_t* colours, int stride) {
  const int width = width_;
  const int height = height_;
  const int mask = colourMask_;
  std::uint8_t* base = pixels_.data();
  int bx0 = width;
  int bx1 = 0;
  int by0 = height;
  int by1 = 0;
  for (int i = 0; i < w; ++i) {
    const long long px = static_cast<long long>(x) + i;
    if (px < 0 || px >= width) continue;
    for (int j = 0; j < h; ++j) {
      const long long py = static_cast<long long>(bottomRow) - j;
      if (py < 0 || py >= height) continue;
      base[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(px)] =
          static_cast<std::uint8_t>(colours[i * stride + j] & mask);
      bx0 = std::min(bx0, static_cast<int>(px));
      bx1 = std::max(bx1, static_cast<int>(px) + 1);
      by0 = std::min(by0, static_cast<int>(py));
      by1 = std::max(by1, static_cast<int>(py) + 1);
    }
  }
  if (bx0 < bx1) markDirty(bx0, by0, bx1, by1);
}

void DisplayAdapter::writeGlyph(int x, int topRow, std::span<const std::uint8_t> glyph,
                                int colour) {
  const int rows = static_cast<int>(glyph.size());
  const auto ink = static_cast<std::uint8_t>(colour & colourMask_);
  if (x >= 0 && x <= width_ - 8) {
    // Every column on the screen: each row is one block of eight bytes.
    // paintCell clips the rows and marks the same rectangle a pixel-by-pixel
    // copy of the block would mark.
    paintCell(x, topRow, glyph, ink);
    return;
  }
  // Partly off the screen at the left or right: pixel by pixel, keeping only
  // what lands on the screen, one change for the whole block.
  const long long left = std::max<long long>(x, 0);
  const long long right = std::min<long long>(static_cast<long long>(x) + 8, width_);
  const long long top = std::max<long long>(topRow, 0);
  const long long bottom = std::min<long long>(static_cast<long long>(topRow) + rows, height_);
  if (left >= right || top >= bottom) return;
  const std::size_t stride = static_cast<std::size_t>(width_);
  for (long long y = top; y < bottom; ++y) {
    const unsigned bits = glyph[static_cast<std::size_t>(y - topRow)];
    std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * stride;
    for (long long px = left; px < right; ++px)
      row[px] = glyphSets(static_cast<std::uint8_t>(bits), static_cast<int>(px - x))
                    ? ink
                    : std::uint8_t{0};
  }
  markDirty(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom));
}

void DisplayAdapter::drawCharacter(int x, int topRow, unsigned char code, int colour) {
  writeGlyph(x, topRow, glyphFor(code, cellHeight_), colour);
}

// A cell painted at a corner where a later cell of the same call is painted
// again holds nothing that outlasts the call: the later one stores the very
// same block over it, whatever lies between. A sweep's markers repeat their
// corner from gain to gain (nine in ten of them in a long sweep), so such a
// cell is only counted: a change, and a rectangle the later one marks. The
// first change after takeDirty() is always painted, so that an observer
// that looks at the pixels when it hears of it sees what it saw before.
void DisplayAdapter::drawCharacters(std::span<const CellCorner> corners, unsigned char code,
                                    int colour) {
  const std::span<const std::uint8_t> glyph = glyphFor(code, cellHeight_);
  const auto ink = static_cast<std::uint8_t>(colour & colourMask_);
  const int rows = static_cast<int>(glyph.size());
  std::array<std::uint64_t, 16> painted{};
  const std::uint64_t inkBytes = std::uint64_t{ink} * 0x0101010101010101u;
  for (int r = 0; r < rows && r < 16; ++r)
    painted[static_cast<std::size_t>(r)] = kRowMasks[glyph[static_cast<std::size_t>(r)]] & inkBytes;
  const bool wholeRows = rows <= 16;
  const std::size_t stride = static_cast<std::size_t>(width_);
  // A cell wholly on the screen is its rows stored whole; any other goes
  // the general way, which clips it.
  const auto whole = [&](const CellCorner& c) {
    return wholeRows && c.x >= 0 && c.x <= width_ - 8 && c.topRow >= 0 && c.topRow <= height_ - rows;
  };
  const auto keyOf = [&](const CellCorner& c) {
    return static_cast<std::uint32_t>(c.topRow) * static_cast<std::uint32_t>(width_) +
           static_cast<std::uint32_t>(c.x);
  };
  for (std::size_t from = 0; from < corners.size(); from += LastAtCorner::kCells) {
    const auto cells = corners.subspan(from, std::min(LastAtCorner::kCells, corners.size() - from));
    LastAtCorner last;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (whole(cells[i])) last.note(keyOf(cells[i]), i);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const CellCorner& c = cells[i];
      if (!whole(c)) {
        drawCharacter(c.x, c.topRow, code, colour);
        continue;
      }
      if (!dirty_.empty() && !last.isLast(keyOf(c), i)) {
        ++changes_;
        continue;
      }
      std::uint8_t* at = pixels_.data() + static_cast<std::size_t>(c.topRow) * stride +
                         static_cast<std::size_t>(c.x);
      for (int r = 0; r < rows; ++r, at += stride) storeRow(at, painted[static_cast<std::size_t>(r)]);
      markDirty(c.x, c.topRow, c.x + 8, c.topRow + rows);
    }
  }
}

void DisplayAdapter::writeCharacterRepeated(int character, int colour, int times) {
  if (times <= 0) return;
  const std::uint64_t before = changes_;
  writeCharacter(character, colour, 1);
  // Each of the later writes would have counted as many changes as the
  // first (one, or none when the cell is off the screen).
  changes_ += (changes_ - before) * static_cast<std::uint64_t>(times - 1);
}

void DisplayAdapter::writeCharacter(int character, int colour, int count) {
  if (!graphics() || count <= 0) return;
  const auto c = static_cast<unsigned char>(character & 0xFF);
  const std::span<const std::uint8_t> glyph = glyphFor(c, cellHeight_);
  const auto ink = static_cast<std::uint8_t>(colour & colourMask_);
  const long long line = cursorLine_;
  if (line < 0 || line * cellHeight_ >= height_) return;
  const long long first = std::max<long long>(cursorColumn_, 0);
  const long long last =
      std::min<long long>(static_cast<long long>(cursorColumn_) + count, textColumns_);
  for (long long column = first; column < last; ++column)
    paintCell(static_cast<int>(column) * 8, static_cast<int>(line) * cellHeight_, glyph, ink);
}

DirtyRect DisplayAdapter::takeDirty() {
  const DirtyRect taken = dirty_;
  dirty_ = {};
  return taken;
}

}  // namespace rl::adapter
