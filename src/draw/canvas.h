// The drawing description: the primitives a plot is drawn with, and the
// interface every back-end implements. The plotting layer decides what is
// drawn and where; a back-end decides how it looks. The emulated display
// turns the primitives into exactly the pixels the program has always
// shown; a recording keeps them as a list of values to replay on another
// back-end (a vector file drawn whole at a key wait); the terminal's text
// layer keeps only the characters.
//
// Positions come twice. `Pixel` is where the emulated screen puts a thing,
// in the plotting layer's integer coordinates (x columns from the left, y
// rows upward from the bottom row, the screen's top row being the picture's
// topPixelRow), with its rounding, saturation and character cells already
// applied: a back-end that scales these by the same factor in both
// directions draws the same layout at any resolution. `World` is the point
// of the plot's window a position stands for, where it stands for one, so
// that a back-end can place or label things by what they mean.
//
// Every primitive is a plain value; the spans a primitive holds live only
// for the call that hands it over (a back-end that keeps them copies them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rl::draw {

struct Pixel {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const Pixel&) const = default;
};

struct World {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const World&) const = default;
};

// A position on the screen and, when it has one, the point of the window
// it stands for.
struct Place {
  Pixel pixel;
  std::optional<World> world;
  bool operator==(const Place&) const = default;
};

// What a primitive draws, for back-ends that style, order or name things by
// their meaning (a legend, poles drawn over the locus). The plotting layer
// marks its own axes; whoever draws the rest says what it is.
enum class Part : std::int16_t {
  Unnamed,
  Axis,          // the axis lines
  Tick,          // major and minor ticks
  TickLabel,     // the numbers at the ticks
  Grid,          // the rectangular grid
  DampingGrid,   // lines of constant damping ratio and natural frequency
  DampingLabel,  // their labels
  Asymptote,
  Branch,  // a traced branch of the locus
  OpenLoopPole,
  OpenLoopZero,
  ClosedLoopPole,  // the swept gains' poles
  BreakPoint,
  AxisCrossing,
  DesignTarget,  // the design's target poles
  DesignBranch,  // the traced locus of the designed loop
};

// A new, cleared picture: the screen mode the plotting layer selected and
// its geometry. Every primitive after it belongs to this picture, until the
// next.
struct Picture {
  std::int16_t mode = 0;   // the plotting layer's screen mode code
  std::int16_t width = 0;  // pixels; 0 for a mode without pixels (text)
  std::int16_t height = 0;
  std::int16_t cellWidth = 0;  // a character's cell, in pixels
  std::int16_t cellHeight = 0;
  std::int16_t topPixelRow = 0;  // the y of the screen's top row
  bool operator==(const Picture&) const = default;
};

// The colour choice of a four-colour screen: the background colour and the
// palette of the other three.
struct Colours {
  std::int16_t background = 0;
  std::int16_t palette = 0;
  bool operator==(const Colours&) const = default;
};

// The world window and how it maps to pixels: column = trunc(x * xScale +
// xOffset), y = trunc(y * yScale + yOffset), evaluated without rounding in
// between and saturated to 16 bits. The plot area is the rectangle of
// columns leftColumn..rightColumn and rows bottomRow..topRow; the axes
// cross at (xOrigin, yOrigin).
struct Frame {
  std::int16_t leftColumn = 0;
  std::int16_t rightColumn = 0;
  std::int16_t bottomRow = 0;
  std::int16_t topRow = 0;
  float xOrigin = 0.0f;
  float yOrigin = 0.0f;
  float xOffset = 0.0f;
  float xScale = 0.0f;
  float yOffset = 0.0f;
  float yScale = 0.0f;
  bool operator==(const Frame&) const = default;
};

// Colour indices are the emulated screen's (0 to 15, masked there to the
// mode's bits); a back-end maps them to what it shows.
//
// A dash of 0 is a solid line; a dash of n (2 or more) lights pixel k of
// the walk from `from` when k mod (n + 1) < n - 1.
struct Line {
  Place from;
  Place to;
  std::int16_t colour = 0;
  std::int16_t dash = 0;
  Part part = Part::Unnamed;
  bool operator==(const Line&) const = default;
};

// A marker of the code 0 to 126 is that character, its cell centred on the
// point (left = x - cellWidth / 2, bottom = y - cellHeight / 2); kPlus is a
// five-pixel plus.
inline constexpr std::int16_t kPlus = -1;

// Markers of one kind and colour at every place, in order: one call for a
// whole batch (a gain's closed-loop poles), so that a back-end can paint
// them without a call each.
struct Markers {
  std::int16_t code = kPlus;
  std::int16_t colour = 0;
  Part part = Part::Unnamed;
  std::span<const Place> at;
};

// How a text's characters were handed to the screen: together, or one
// call each (the numeric labels), which the emulated display tells apart.
enum class TextKind : std::int16_t { Plain, Number };

// Characters one cell apart, the first cell's lower-left corner at `at`:
// along the row for a direction of 0, upward for a positive one, downward
// for a negative one. Each cell is painted whole, the glyph in the colour
// and the rest in colour 0. A number's anchor is the point of the axis it
// labels.
struct Text {
  std::string_view characters;
  Place at;
  std::int16_t direction = 0;
  std::int16_t colour = 0;
  TextKind kind = TextKind::Plain;
  Part part = Part::Unnamed;
};

// A rectangle of pixels, both corners included, set to colour 0.
struct Region {
  Pixel lowerLeft;
  Pixel upperRight;
  bool operator==(const Region&) const = default;
};

// Saturates a wide position to the 16-bit range.
inline std::int16_t saturateTo16Bits(long long v) {
  return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// The lower-left corner of character j's cell of a text, one cell per
// character in the text's direction.
inline Pixel textCell(const Picture& p, const Text& t, std::size_t j) {
  const long long k = static_cast<long long>(j);
  const long long x = t.at.pixel.x;
  const long long y = t.at.pixel.y;
  if (t.direction == 0) return {saturateTo16Bits(x + k * p.cellWidth), t.at.pixel.y};
  if (t.direction > 0) return {t.at.pixel.x, saturateTo16Bits(y + k * p.cellHeight)};
  return {t.at.pixel.x, saturateTo16Bits(y - k * p.cellHeight)};
}

// The lower-left corner of the cell of a character marker centred on `at`.
inline Pixel markerCell(const Picture& p, Pixel at) {
  return {saturateTo16Bits(at.x - p.cellWidth / 2), saturateTo16Bits(at.y - p.cellHeight / 2)};
}

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void picture(const Picture& p) = 0;
  virtual void colours(const Colours& c) = 0;
  virtual void frame(const Frame& f) = 0;
  virtual void line(const Line& l) = 0;
  virtual void markers(const Markers& m) = 0;
  virtual void text(const Text& t) = 0;
  virtual void clear(const Region& r) = 0;
  // Whether any of it is seen: a canvas that hands its primitives to no
  // back-end draws nothing, and whoever would work out a long run of
  // primitives for it can leave them out.
  virtual bool drawsAnything() const { return true; }
};

}  // namespace rl::draw
