/*
 * Turns the characters the plot drew into terminal text that lies over the half-block picture.
 * placeDrawnText drops characters that can no longer be seen, joins neighbours into runs and gives
 * each run its cells. renderOverlayLine then turns the characters of one line into escape
 * sequences and text. Nothing is kept between calls.
 */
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
  std::vector<draw::DrawnCharacter> characters;
  bool continuedBy(const draw::DrawnCharacter& c) const {
    const draw::DrawnCharacter& last = characters.back();
    return c.topRow == last.topRow && c.height == last.height && c.x == last.x + kCellWidth;
  }
};

// Only characters that follow each other in drawing order join, so a dropped space splits a phrase
// into words that are placed separately.
std::vector<Run> runsOf(const std::vector<draw::DrawnCharacter>& seen) {
  std::vector<Run> runs;
  for (const draw::DrawnCharacter& c : seen) {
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

// The colour index the screen gives the character: its colour masked to
// the mode's bits, as the screen stores it.
int shownColour(const adapter::DisplayAdapter& display, const draw::DrawnCharacter& c) {
  // With 2 colour bits the mask is 3, so colour 5 becomes 1.
  return c.colour & ((1 << display.colourBits()) - 1);
}

}  // namespace

bool stillSeen(const adapter::DisplayAdapter& display, const draw::DrawnCharacter& c) {
  const int colour = shownColour(display, c);
  if (colour == 0) return false;
  const std::span<const std::uint8_t> glyph = adapter::glyphFor(c.code, c.height);
  bool inked = false;
  bool covered = false;
  adapter::eachSetPixel(glyph, [&](int column, int row) {
    // Pixels off the screen count neither as ink nor as covered: a clipped character can still be
    // seen, one wholly outside cannot.
    if (!display.onScreen(c.x + column, c.topRow + row)) return;
    // One set pixel that now has another colour is enough to drop the whole character.
    covered = covered || display.pixel(c.x + column, c.topRow + row) != colour;
    inked = true;
  });
  return inked && !covered;
}

std::vector<OverlayCharacter> placeDrawnText(const adapter::DisplayAdapter& display,
                                             const draw::TextCells& text,
                                             const HalfBlockLayout& layout) {
  std::vector<draw::DrawnCharacter> seen;
  for (const draw::DrawnCharacter& c : text.inDrawingOrder())
    if (shownAsText(c.code) && stillSeen(display, c)) seen.push_back(c);
  const int lines = layout.pictureHeight / 2;
  if (seen.empty() || display.width() < 1 || display.height() < 1 || lines < 1) return {};
  const double columnsPerPixel = static_cast<double>(layout.pictureWidth) / display.width();
  std::map<std::pair<int, int>, OverlayCharacter> cells;  // (line, column)
  for (const Run& run : runsOf(seen)) {
    const draw::DrawnCharacter& first = run.characters.front();
    const int length = static_cast<int>(run.characters.size());
    const double centre = first.x + length * kCellWidth / 2.0;
    // The run keeps its centre, though each character takes a full cell. With 320 pixels on 80
    // columns, 4 characters from x 100 have their centre at 116, which is column 29, so they start
    // at 27.
    int start = static_cast<int>(std::lround(centre * columnsPerPixel - length / 2.0));
    // The inner max keeps the clamp's bounds in order when the run is longer than the picture; the
    // loop below then cuts its tail.
    start = std::clamp(start, 0, std::max(0, layout.pictureWidth - length));
    const long long middleRow = first.topRow + first.height / 2;
    const int line =
        static_cast<int>(std::clamp<long long>(middleRow * lines / display.height(), 0, lines - 1));
    for (int k = 0; k < length; ++k) {
      const int column = start + k;
      if (column >= layout.pictureWidth) break;
      const draw::DrawnCharacter& c = run.characters[static_cast<std::size_t>(k)];
      OverlayCharacter o{layout.leftColumn + column, layout.topLine + line,
                         static_cast<char>(c.code),
                         static_cast<std::uint8_t>(shownColour(display, c))};
      // A character drawn later replaces an earlier one in the same cell.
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
  // No colour index equals -1, so the first character always sets its colour.
  int nextColumn = -1;
  int colour = -1;
  for (const OverlayCharacter& o : onLine) {
    // The cursor is moved only after a gap, as writing a character advances it.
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
  // Without the reset, later output would take on these colours.
  out += "\x1b[0m";
  return out;
}

}  // namespace rl::host
