// A vector picture: paths, marks and text on a page, in the order they are
// drawn (later items lie over earlier ones). Positions are in picture units
// (pixels of an SVG, points of a PDF) from the top-left corner, y downwards.
// Every back-end of this folder draws the same record: SVG text, and PDF
// and PNG through cairo.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rl::vector {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
  double x = 0.0, y = 0.0;
};

// A polyline, solid or dashed (dash: the length of a dash, 0 for solid;
// gap: of the gap after it, 0 for as long as the dash).
struct Path {
  std::vector<Point> points;
  Rgb colour;
  double width = 1.0;
  double dash = 0.0;
  double gap = 0.0;
  // Ends reaching half the width beyond the end points, as a line of
  // square pixels does; otherwise cut at them.
  bool squareEnds = false;
};

// A marker centred on a point, `size` across.
enum class Shape { Cross, Circle, Plus, Dot };
struct Mark {
  Point at;
  Shape shape = Shape::Cross;
  double size = 8.0;
  Rgb colour;
  double width = 1.0;  // of its strokes
};

// One line of text in a monospace font; `at` is on its baseline, at the
// left end, the middle or the right end. Upright text reads upwards.
enum class Anchor { Start, Middle, End };
struct Text {
  Point at;
  std::string text;
  double size = 12.0;  // the font's em, in picture units
  Rgb colour;
  Anchor anchor = Anchor::Start;
  bool upright = false;
  // The letters stretched to this many times their height about the
  // baseline: the screen style's letters are as tall as the screen's.
  double tallness = 1.0;
};

// A filled rectangle, with an outline when `outline` is set.
struct Box {
  Point corner;  // top left
  double width = 0.0, height = 0.0;
  Rgb fill;
  bool outlined = false;
  Rgb outline;
};

using Item = std::variant<Path, Mark, Text, Box>;

struct Picture {
  double width = 1280.0, height = 960.0;
  Rgb background;
  std::string title;
  std::vector<Item> items;
};

// The monospace font every back-end names; renderers without it choose
// their own monospace face.
inline constexpr const char* kFontFamily = "DejaVu Sans Mono";

}  // namespace rl::vector
