#include "vector/screen_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace rl::vector {
namespace {

// The drawing description's primitives as laid out here, in the plotting
// layer's pixels (y upwards): a line, a character's cell (lower-left
// corner), a plus marker or a dot, a cleared rectangle.
struct DrawnLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0;
  int dash = 0;
};
struct DrawnCharacter {
  int x = 0, y = 0;
  unsigned char character = ' ';
  int colour = 0;
};
struct DrawnDot {
  int x = 0, y = 0;
  int colour = 0;
  bool plus = false;
};
struct Cleared {
  int left = 0, bottom = 0, right = 0, top = 0;
};
using Drawn = std::variant<DrawnLine, DrawnCharacter, DrawnDot, Cleared>;

struct Screen {
  int width = 0, height = 0;
  int topPixelRow = 0;
  int cellWidth = 8, cellHeight = 8;
};

// One character per cell of a text, or of a marker that is a character.
void addCharacters(std::vector<Drawn>& out, const draw::KeptText& t, const Screen& screen) {
  for (std::size_t j = 0; j < t.characters.size(); ++j) {
    const int k = static_cast<int>(j);
    int x = t.at.pixel.x, y = t.at.pixel.y;
    if (t.direction == 0) x += k * screen.cellWidth;
    if (t.direction > 0) y += k * screen.cellHeight;
    if (t.direction < 0) y -= k * screen.cellHeight;
    out.push_back(DrawnCharacter{x, y, static_cast<unsigned char>(t.characters[j]), t.colour});
  }
}

void addMarkers(std::vector<Drawn>& out, const draw::KeptMarkers& m, const Screen& screen) {
  for (const draw::Place& at : m.at) {
    if (m.code >= 0 && m.code <= 126)
      out.push_back(DrawnCharacter{at.pixel.x - screen.cellWidth / 2,
                                   at.pixel.y - screen.cellHeight / 2,
                                   static_cast<unsigned char>(m.code), m.colour});
    else
      out.push_back(DrawnDot{at.pixel.x, at.pixel.y, m.colour, true});
  }
}

// The primitives of the last picture of the items, and its screen.
std::vector<Drawn> drawnOf(std::span<const draw::Item> items, Screen& screen) {
  std::vector<Drawn> out;
  for (const draw::Item& item : items) {
    if (const auto* p = std::get_if<draw::Picture>(&item)) {
      screen = {p->width, p->height, p->topPixelRow, p->cellWidth, p->cellHeight};
      out.clear();
    } else if (const auto* l = std::get_if<draw::Line>(&item)) {
      // A line of one pixel is that pixel: a path of no length draws
      // nothing in most renderers.
      if (l->from.pixel == l->to.pixel)
        out.push_back(DrawnDot{l->from.pixel.x, l->from.pixel.y, l->colour, false});
      else
        out.push_back(DrawnLine{l->from.pixel.x, l->from.pixel.y, l->to.pixel.x, l->to.pixel.y,
                                l->colour, l->dash});
    } else if (const auto* m = std::get_if<draw::KeptMarkers>(&item)) {
      addMarkers(out, *m, screen);
    } else if (const auto* t = std::get_if<draw::KeptText>(&item)) {
      addCharacters(out, *t, screen);
    } else if (const auto* r = std::get_if<draw::Region>(&item)) {
      out.push_back(Cleared{r->lowerLeft.x, r->lowerLeft.y, r->upperRight.x, r->upperRight.y});
    }
  }
  return out;
}

// DejaVu Sans Mono's advance is 1233/2048 of its em; its capitals stand
// 0.73 em above the baseline, which sits a fifth of a cell above the cell's
// bottom in the screen's font.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;
constexpr double kBaselineFromBottom = 0.2;

// The screen's pixels on the page.
struct Scale {
  double sx = 1.0, sy = 1.0;
  int topRow = 0;
  // The centre of the layer's pixel (x, y), y counted upwards.
  Point centre(int x, int y) const { return {(x + 0.5) * sx, (topRow - y + 0.5) * sy}; }
};

Rgb colourOf(int number, std::span<const Rgb> palette) {
  if (palette.empty()) return {255, 255, 255};
  const auto n = static_cast<std::size_t>(std::abs(number)) % palette.size();
  return palette[n];
}

// Solid lines that go on where the last one ended, in its colour, join it.
void addLine(Picture& p, const DrawnLine& l, const Scale& s, std::span<const Rgb> palette) {
  const Rgb colour = colourOf(l.colour, palette);
  const Point from = s.centre(l.x1, l.y1), to = s.centre(l.x2, l.y2);
  const double width = (s.sx + s.sy) / 2.0;
  if (l.dash == 0 && !p.items.empty()) {
    if (auto* last = std::get_if<Path>(&p.items.back());
        last && last->dash == 0.0 && last->squareEnds && last->colour == colour &&
        last->points.back().x == from.x && last->points.back().y == from.y) {
      last->points.push_back(to);
      return;
    }
  }
  Path path{{from, to}, colour, width, 0.0, 0.0, true};
  const int steps = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1));
  if (l.dash > 1 && steps > 0) {
    // Pixel k of the line is drawn when k mod (n + 1) < n - 1: the dashes
    // start half a pixel before the first pixel's centre.
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const double perPixel = length / steps;
    path.dash = (l.dash - 1) * perPixel;
    path.gap = 2.0 * perPixel;
    path.squareEnds = false;
    const double back = perPixel / 2.0 / length;
    path.points[0] = {from.x - back * (to.x - from.x), from.y - back * (to.y - from.y)};
  }
  p.items.emplace_back(std::in_place_type<Path>, std::move(path));
}

struct TextRun {
  int x = 0, y = 0, colour = 0, cells = 0;
  std::string text;
};

// A character is painted with its whole cell: the glyph in its colour on
// the background, so that it hides what was drawn there before.
void addText(Picture& p, const TextRun& run, const Screen& screen, const Scale& s,
             std::span<const Rgb> palette) {
  const double top = (s.topRow - run.y - (screen.cellHeight - 1)) * s.sy;
  p.items.emplace_back(std::in_place_type<Box>, Box{{run.x * s.sx, top},
                                                    run.cells * screen.cellWidth * s.sx,
                                                    screen.cellHeight * s.sy,
                                                    colourOf(0, palette),
                                                    false,
                                                    {}});
  if (run.text.find_first_not_of(' ') == std::string::npos) return;
  const double size = screen.cellWidth * s.sx / kAdvancePerEm;
  const double bottom = (s.topRow - run.y + 1) * s.sy;
  const double baseline = bottom - kBaselineFromBottom * screen.cellHeight * s.sy;
  // As tall as the screen's letters: the font's capitals (0.73 em) reach
  // the screen's capital height, 10 rows of a 14-row cell.
  const double capital = 10.0 / 14.0 * screen.cellHeight * s.sy;
  Text t{{run.x * s.sx, baseline}, run.text, size, colourOf(run.colour, palette), Anchor::Start};
  t.tallness = capital / (0.73 * size);
  p.items.emplace_back(std::in_place_type<Text>, std::move(t));
}

void addDot(Picture& p, const DrawnDot& d, const Scale& s, std::span<const Rgb> palette) {
  const Rgb colour = colourOf(d.colour, palette);
  const Point c = s.centre(d.x, d.y);
  if (d.plus) {
    p.items.emplace_back(std::in_place_type<Mark>,
                         Mark{c, Shape::Plus, 1.5 * (s.sx + s.sy), colour, (s.sx + s.sy) / 2.0});
    return;
  }
  p.items.emplace_back(std::in_place_type<Box>,
                       Box{{c.x - s.sx / 2.0, c.y - s.sy / 2.0}, s.sx, s.sy, colour, false, {}});
}

// A cleared rectangle, both corners included, in the background colour.
void addCleared(Picture& p, const Cleared& c, const Scale& s, std::span<const Rgb> palette) {
  const double top = (s.topRow - c.top) * s.sy;
  p.items.emplace_back(std::in_place_type<Box>, Box{{c.left * s.sx, top},
                                                    (c.right - c.left + 1) * s.sx,
                                                    (c.top - c.bottom + 1) * s.sy,
                                                    colourOf(0, palette),
                                                    false,
                                                    {}});
}

}  // namespace

Picture screenPicture(std::span<const draw::Item> items, std::span<const Rgb> palette, double width,
                      double height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.background = colourOf(0, palette);
  Screen screen;
  const std::vector<Drawn> drawn = drawnOf(items, screen);
  if (screen.width < 1 || screen.height < 1) return p;
  const Scale s{width / screen.width, height / screen.height, screen.topPixelRow};
  TextRun run;
  auto endRun = [&] {
    if (run.cells > 0) addText(p, run, screen, s, palette);
    run = {};
  };
  for (const Drawn& item : drawn) {
    if (const auto* c = std::get_if<DrawnCharacter>(&item)) {
      const bool follows = run.cells > 0 && c->y == run.y && c->colour == run.colour &&
                           c->x == run.x + run.cells * screen.cellWidth;
      if (!follows) {
        endRun();
        run.x = c->x;
        run.y = c->y;
        run.colour = c->colour;
      }
      run.text += static_cast<char>(c->character);
      ++run.cells;
      continue;
    }
    endRun();
    if (const auto* l = std::get_if<DrawnLine>(&item)) addLine(p, *l, s, palette);
    if (const auto* d = std::get_if<DrawnDot>(&item)) addDot(p, *d, s, palette);
    if (const auto* r = std::get_if<Cleared>(&item)) addCleared(p, *r, s, palette);
  }
  endRun();
  return p;
}

}  // namespace rl::vector
