/*
 * Reduces a screen of colour indices to a small picture and turns that picture into terminal
 * escape text, one text line per call. Cells are drawn either as half blocks or as braille dots,
 * and both ways read the same row-by-row Picture. Colour choices rest on 16-bin counts, where a
 * colour's share of a block or cell is weighed against its share of the whole. Each rendered line
 * positions the cursor itself and ends with a reset, so lines can be written singly and in any
 * order. The two comparison functions tell whether a line differs between two pictures of equal
 * size.
 */
#include "terminal/halfblock_renderer.h"

#include <algorithm>
#include <array>

#include "presenting/four_three.h"

namespace rl::host {
namespace {

// The half-open source range [first, last) that target cell t of `target`
// covers in `source`; never empty.
void coveredRange(int t, int target, int source, int& first, int& last) {
  // Widened so that the products below cannot overflow int. Shrinking 10 pixels to 4 gives [0,2),
  // [2,5), [5,7), [7,10): no gap and no overlap.
  long long s = source;
  first = static_cast<int>(s * t / target);
  last = static_cast<int>(s * (t + 1) / target);
  // When stretching, both quotients can be equal: 2 pixels to 4 cells gives [0,0) for cell 0,
  // widened here to [0,1), so source pixels repeat.
  if (last <= first) last = first + 1;
  if (last > source) last = source;
}

using Histogram = std::array<long long, 16>;

// The colour a block shows: among the colours other than 0 in it, the one
// whose share of the block is largest relative to its share of the whole
// screen (count in block / count on screen), so a rare marker sitting on a
// common grid line still shows; 0 only when the block holds nothing else.
std::uint8_t dominantColour(std::span<const std::uint8_t> pixels, int width, int x0, int x1, int y0,
                            int y1, const Histogram& screen) {
  Histogram counts{};
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row =
        pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // The mask keeps the bin inside the 16 counters whatever the byte holds.
    for (int x = x0; x < x1; ++x) ++counts[row[x] & 15];
  }
  std::size_t best = 0;
  for (std::size_t c = 1; c < 16; ++c) {
    if (counts[c] == 0) continue;
    // Compares the two shares by cross-multiplying, without division. With 3 dots of a colour that
    // has 3000 on screen against 1 dot of a colour that has 10, 1 * 3000 > 3 * 10, so the single
    // dot wins. The strict comparison leaves ties with the lower index.
    if (best == 0 || counts[c] * screen[best] > counts[best] * screen[c]) best = c;
  }
  return static_cast<std::uint8_t>(best);
}

void appendColour(std::string& out, const char* which, const adapter::Rgb& c) {
  out += "\x1b[";
  out += which;
  out += ";2;";
  out += std::to_string(c.r);
  out += ';';
  out += std::to_string(c.g);
  out += ';';
  out += std::to_string(c.b);
  out += 'm';
}

adapter::Rgb colourOf(std::span<const adapter::Rgb> palette, std::uint8_t index) {
  // An index past the palette's end gets a default Rgb instead of reading out of range.
  return index < palette.size() ? palette[index] : adapter::Rgb{};
}

// Index 0 where (x, y) lies outside the picture.
std::uint8_t dotAt(const Picture& p, int x, int y) {
  return x < p.width && y < p.height ? p.at(x, y) : 0;
}

// The commonest index among `count` dots (0 included), ties to the lower.
std::uint8_t commonest(const std::uint8_t* dots, int count) {
  Histogram h{};
  for (int k = 0; k < count; ++k) ++h[dots[k] & 15];
  std::size_t best = 0;
  for (std::size_t c = 1; c < 16; ++c)
    if (h[c] > h[best]) best = c;
  return static_cast<std::uint8_t>(best);
}

adapter::Rgb faded(const adapter::Rgb& colour, const adapter::Rgb& background) {
  // The sum is formed in int, since 2 * 255 + 255 would not fit a byte; 255 over 0 gives 170.
  auto mix = [](int c, int b) { return static_cast<std::uint8_t>((2 * c + b) / 3); };
  return {mix(colour.r, background.r), mix(colour.g, background.g),
          mix(colour.b, background.b)};
}

// The bit of the braille dot at column `dx` (0, 1) and row `dy` (0-3).
int brailleBit(int dx, int dy) { return dy < 3 ? dx * 3 + dy : 6 + dx; }

void appendBraille(std::string& out, int bits) {
  // Writes U+2800 + bits as three UTF-8 bytes: the top two of the eight bits go into the second
  // byte, the low six into the third. Bits 0x47 give e2 a1 87, which is U+2847.
  out += '\xe2';
  out += static_cast<char>(0xa0 | (bits >> 6));
  out += static_cast<char>(0x80 | (bits & 0x3f));
}

// Colour sequences written only where they change; -1 = none yet, -2 =
// the faded colour of `faint`.
struct Pen {
  // The same string the glyphs are appended to, so a colour change lands just before the glyph it
  // applies to.
  std::string& out;
  std::span<const adapter::Rgb> palette;
  int fg = -1;
  int bg = -1;
  void foreground(int index, bool fade) {
    // Faded colours get keys of their own below -1: index 7 is 7 when plain and -9 when faded, so
    // switching between the two still writes a sequence.
    const int key = fade ? -2 - index : index;
    if (key == fg) return;
    const adapter::Rgb c = colourOf(palette, static_cast<std::uint8_t>(index));
    appendColour(out, "38", fade ? faded(c, colourOf(palette, 0)) : c);
    fg = key;
  }
  void background(int index) {
    if (index == bg) return;
    appendColour(out, "48", colourOf(palette, static_cast<std::uint8_t>(index)));
    bg = index;
  }
};

void appendDotCell(Pen& pen, const std::array<std::uint8_t, 8>& dots, const Histogram& picture,
                   std::uint8_t faint) {
  Histogram counts{};
  for (std::uint8_t d : dots) ++counts[d & 15];
  const long long lit = kDotsAcross * kDotsDown - counts[0];
  if (lit == 0) {
    // Only the background matters for a blank glyph, so the foreground stays as it was and the
    // next cell may reuse it.
    pen.background(0);
    appendBraille(pen.out, 0);
    return;
  }
  if (lit >= kAreaDots) {
    // The dots come row by row, two to a row, so the first four are the upper half of the cell and
    // the last four the lower.
    pen.foreground(commonest(dots.data(), 4), false);
    pen.background(commonest(dots.data() + 4, 4));
    pen.out += "\xe2\x96\x80";
    return;
  }
  std::size_t line = 0;
  for (std::size_t c = 1; c < 16; ++c) {
    if (counts[c] == 0) continue;
    if (line == 0 || counts[c] * picture[line] > counts[line] * picture[c]) line = c;
  }
  // A cell has one foreground, so dots of the other lit colours are left out and show as
  // background.
  int bits = 0;
  for (int dy = 0; dy < kDotsDown; ++dy)
    for (int dx = 0; dx < kDotsAcross; ++dx)
      if (dots[static_cast<std::size_t>(dy * kDotsAcross + dx)] == line)
        bits |= 1 << brailleBit(dx, dy);
  // `line` is at least 1 here because some dot is lit, so a `faint` of 0 fades nothing.
  pen.foreground(static_cast<int>(line), line == faint);
  pen.background(0);
  appendBraille(pen.out, bits);
}

Histogram histogramOf(const Picture& p) {
  Histogram h{};
  for (std::uint8_t i : p.index) ++h[i & 15];
  return h;
}

}  // namespace

std::uint8_t commonestLitColour(const Picture& dots) {
  const Histogram h = histogramOf(dots);
  std::size_t best = 0;
  int lit = 0;
  for (std::size_t c = 1; c < 16; ++c) {
    if (h[c] == 0) continue;
    ++lit;
    if (best == 0 || h[c] > h[best]) best = c;
  }
  return lit > 1 ? static_cast<std::uint8_t>(best) : 0;
}

std::string renderDotLine(const Picture& dots, std::span<const adapter::Rgb> palette,
                          std::uint8_t faint, int line, int screenLine, int screenColumn) {
  std::string out =
      "\x1b[" + std::to_string(screenLine + 1) + ";" + std::to_string(screenColumn + 1) + "H";
  // Counted over the whole picture, not this line, so a colour's rarity is the same for every
  // line.
  const Histogram picture = histogramOf(dots);
  // Starts with no colour known, which matches the terminal after the reset that ends each line.
  Pen pen{out, palette};
  // Rounded up, so a width of 5 takes 3 cells and the last one's missing column reads as index 0.
  const int cells = (dots.width + kDotsAcross - 1) / kDotsAcross;
  for (int cell = 0; cell < cells; ++cell) {
    // Row by row: the upper four dots first, then the lower four.
    std::array<std::uint8_t, 8> cellDots{};
    for (int dy = 0; dy < kDotsDown; ++dy)
      for (int dx = 0; dx < kDotsAcross; ++dx)
        cellDots[static_cast<std::size_t>(dy * kDotsAcross + dx)] =
            dotAt(dots, cell * kDotsAcross + dx, line * kDotsDown + dy);
    appendDotCell(pen, cellDots, picture, faint);
  }
  out += "\x1b[0m";
  return out;
}

bool sameDotLine(const Picture& a, const Picture& b, int line) {
  for (int y = kDotsDown * line; y < kDotsDown * (line + 1) && y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

Picture resamplePicture(std::span<const std::uint8_t> pixels, int width, int height,
                        int targetWidth, int targetHeight) {
  Picture out;
  if (width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return out;
  out.width = targetWidth;
  out.height = targetHeight;
  out.index.resize(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight));
  // The column ranges are the same for every target row, so they are worked out once.
  std::vector<int> xFirst(static_cast<std::size_t>(targetWidth));
  std::vector<int> xLast(static_cast<std::size_t>(targetWidth));
  for (int tx = 0; tx < targetWidth; ++tx)
    coveredRange(tx, targetWidth, width, xFirst[static_cast<std::size_t>(tx)],
                 xLast[static_cast<std::size_t>(tx)]);
  // Must be complete before the first block is judged, as each block's choice compares against it.
  Histogram screen{};
  for (std::size_t k = 0; k < static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
       ++k)
    ++screen[pixels[k] & 15];
  std::size_t i = 0;
  for (int ty = 0; ty < targetHeight; ++ty) {
    int y0 = 0;
    int y1 = 0;
    coveredRange(ty, targetHeight, height, y0, y1);
    for (int tx = 0; tx < targetWidth; ++tx)
      out.index[i++] = dominantColour(pixels, width, xFirst[static_cast<std::size_t>(tx)],
                                      xLast[static_cast<std::size_t>(tx)], y0, y1, screen);
  }
  return out;
}

HalfBlockLayout halfBlockLayout(int columns, int lines) {
  HalfBlockLayout l;
  // Keeps the bottom line free, yet a terminal of one line still gets one.
  const int usableLines = std::max(1, lines - 1);
  columns = std::max(1, columns);
  const PictureSize largest = largestPicture(kLargestHalfBlockPixels);
  // Two pixels to a cell: an even height fills whole lines.
  const PictureSize size = fitWithin(
      {std::min<long long>(columns, largest.width), std::min(2LL * usableLines, largest.height)}, 2,
      0);
  l.pictureWidth = static_cast<int>(size.width);
  l.pictureHeight = static_cast<int>(size.height);
  l.leftColumn = (columns - l.pictureWidth) / 2;
  l.topLine = std::max(0, (usableLines - l.pictureHeight / 2) / 2);
  return l;
}

std::string renderHalfBlockLine(const Picture& picture, std::span<const adapter::Rgb> palette,
                                int line, int screenLine, int screenColumn) {
  std::string out =
      "\x1b[" + std::to_string(screenLine + 1) + ";" + std::to_string(screenColumn + 1) + "H";
  int upper = 2 * line;
  int lower = upper + 1;
  // Matches no index, so the first column writes both colours.
  int fg = -1;
  int bg = -1;
  for (int x = 0; x < picture.width; ++x) {
    int top = upper < picture.height ? picture.at(x, upper) : 0;
    int bottom = lower < picture.height ? picture.at(x, lower) : 0;
    if (top != fg) appendColour(out, "38", colourOf(palette, static_cast<std::uint8_t>(top)));
    if (bottom != bg) appendColour(out, "48", colourOf(palette, static_cast<std::uint8_t>(bottom)));
    fg = top;
    bg = bottom;
    out += "\xe2\x96\x80";
  }
  out += "\x1b[0m";
  return out;
}

bool sameHalfBlockLine(const Picture& a, const Picture& b, int line) {
  // The height check lets an odd last row be compared alone.
  for (int y = 2 * line; y < 2 * line + 2 && y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

}  // namespace rl::host
