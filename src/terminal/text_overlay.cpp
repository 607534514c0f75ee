#include "terminal/text_overlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "adapter/font.h"

namespace rl::host {
namespace {

constexpr int kCellWidth = 8;

bool shownAsText(unsigned char code) {
  return code > ' ' && code < 127;
}

// A run of characters drawn one after another along one pixel row.
struct Run {
  std::vector<adapter::DrawnCharacter> characters;
  bool continuedBy(const adapter::DrawnCharacter& c) const {
    const adapter::DrawnCharacter& last = characters.back();
    return c.topRow == last.topRow && c.height == last.height && c.x == last.x + kCellWidth;
  }
};

std::vector<Run> runsOf(const std::vector<adapter::DrawnCharacter>& seen) {
  std::vector<Run> runs;
  for (const adapter::DrawnCharacter& c : seen) {
    if (runs.empty() || !runs.back().continuedBy(c))
      runs.push_back(Run{{c}});
    else
      runs.back().characters.push_back(c);
  }
  return runs;
}

void appendColour(std::string& out, const char* which, const adapter::Rgb& c) {
  out += "\x1b[";
  out += which;
  out += ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
}

}  // namespace

bool stillSeen(const adapter::DisplayAdapter& display, const adapter::DrawnCharacter& c) {
  if (c.colour == 0) return false;
  const std::span<const std::uint8_t> glyph = adapter::glyphFor(c.code, c.height);
  bool inked = false;
  for (int row = 0; row < static_cast<int>(glyph.size()); ++row) {
    for (int i = 0; i < kCellWidth; ++i) {
      if (!(glyph[static_cast<std::size_t>(row)] & (0x80u >> i))) continue;
      if (!display.onScreen(c.x + i, c.topRow + row)) continue;
      if (display.pixel(c.x + i, c.topRow + row) != c.colour) return false;
      inked = true;
    }
  }
  return inked;
}

std::vector<OverlayCharacter> placeDrawnText(const adapter::DisplayAdapter& display,
                                             const HalfBlockLayout& layout) {
  std::vector<adapter::DrawnCharacter> seen;
  for (const adapter::DrawnCharacter& c : display.drawnText().inDrawingOrder())
    if (shownAsText(c.code) && stillSeen(display, c)) seen.push_back(c);
  const int lines = layout.pictureHeight / 2;
  if (seen.empty() || display.width() < 1 || display.height() < 1 || lines < 1) return {};
  const double columnsPerPixel = static_cast<double>(layout.pictureWidth) / display.width();
  std::map<std::pair<int, int>, OverlayCharacter> cells;  // (line, column)
  for (const Run& run : runsOf(seen)) {
    const adapter::DrawnCharacter& first = run.characters.front();
    const int length = static_cast<int>(run.characters.size());
    const double centre = first.x + length * kCellWidth / 2.0;
    int start = static_cast<int>(std::lround(centre * columnsPerPixel - length / 2.0));
    start = std::clamp(start, 0, std::max(0, layout.pictureWidth - length));
    const long long middleRow = first.topRow + first.height / 2;
    const int line =
        static_cast<int>(std::clamp<long long>(middleRow * lines / display.height(), 0, lines - 1));
    for (int k = 0; k < length; ++k) {
      const int column = start + k;
      if (column >= layout.pictureWidth) break;
      const adapter::DrawnCharacter& c = run.characters[static_cast<std::size_t>(k)];
      OverlayCharacter o{layout.leftColumn + column, layout.topLine + line,
                         static_cast<char>(c.code), c.colour};
      cells[{o.line, o.column}] = o;
    }
  }
  std::vector<OverlayCharacter> out;
  out.reserve(cells.size());
  for (const auto& [at, o] : cells) out.push_back(o);
  return out;
}

std::string renderOverlayLine(std::span<const OverlayCharacter> onLine,
                              std::span<const adapter::Rgb> palette) {
  if (onLine.empty()) return {};
  std::string out;
  const adapter::Rgb background = palette.empty() ? adapter::Rgb{} : palette[0];
  int nextColumn = -1;
  int colour = -1;
  for (const OverlayCharacter& o : onLine) {
    if (o.column != nextColumn) {
      out += "\x1b[" + std::to_string(o.line + 1) + ";" + std::to_string(o.column + 1) + "H";
      if (colour < 0) appendColour(out, "48", background);
    }
    if (o.colour != colour) {
      appendColour(out, "38", o.colour < palette.size() ? palette[o.colour] : adapter::Rgb{});
      colour = o.colour;
    }
    out += o.code;
    nextColumn = o.column + 1;
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace rl::host
