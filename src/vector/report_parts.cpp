/*
 * Builds report pictures by appending items to a Picture, so the order of the calls is the order
 * of drawing: a grid added after a curve would lie over it. frameOn() fixes the plot's rectangle
 * from the page size and margins, and Frame::at() maps world points into it. World lines and marks
 * are limited to the frame's window before they are mapped. Titles, legend and caption are placed
 * in page units, relative to the frame or the page edges.
 */
#include "vector/report_parts.h"

#include <cstdio>
#include <type_traits>
#include <utility>

namespace rl::vector::report {
namespace {

constexpr double kTickLength = 8.0;

// The frame's place on a page: room for tick labels and the upright axis
// title at the left, the legend at the right and the caption below.
constexpr double kFrameLeft = 110.0, kRightMargin = 330.0, kFrameTop = 40.0,
                 kBottomMargin = 170.0;
// The caption's last line sits this far above the page's bottom, and each
// line above it this much higher.
constexpr double kCaptionLine = 28.0;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// Works on its own copy, so a legend sample stays centred on (0, 0) for its next use. A type added
// to Item must have an `at` or get a branch here, or this will not compile.
Item movedBy(Item item, Point by) {
  std::visit(
      [&](auto& it) {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, Path>) {
          for (Point& q : it.points) q = q + by;
        } else if constexpr (std::is_same_v<T, Box>) {
          it.corner = it.corner + by;
        } else {
          it.at = it.at + by;
        }
      },
      item);
  return item;
}

}  // namespace

// Linear on both axes, with v subtracted because page y grows downwards. In a frame from 110 to
// 950 across and 40 to 790 down, the window's centre lands on (530, 415). Each range needs max
// different from min; points outside the window are not clamped.
Point Frame::at(figure::WorldPoint p) const {
  const double u = (p.re - window.x.min) / (window.x.max - window.x.min);
  const double v = (p.im - window.y.min) / (window.y.max - window.y.min);
  return {left + u * (right - left), bottom - v * (bottom - top)};
}

Picture page(double width, double height, std::string title) {
  Picture p;
  p.width = width;
  p.height = height;
  p.background = kWhite;
  p.title = std::move(title);
  return p;
}

Frame frameOn(const Picture& page, const ReportWindow& window) {
  // A 1280 x 960 page gives a frame from 110 to 950 and 40 to 790. The page must be wider than 440
  // and taller than 210 for the frame to have any area.
  return {kFrameLeft, page.width - kRightMargin, kFrameTop, page.height - kBottomMargin, window};
}

void addText(Picture& p, Point at, std::string text, double size, Rgb colour, Anchor anchor,
             bool upright) {
  p.items.emplace_back(std::in_place_type<Text>,
                       Text{at, std::move(text), size, colour, anchor, upright});
}

void addLine(Picture& p, std::vector<Point> points, Rgb colour, double width, double dash) {
  // The gap keeps its default of 0, so dashes and gaps come out equally long.
  p.items.emplace_back(std::in_place_type<Path>, Path{std::move(points), colour, width, dash});
}

void addWorldLine(Picture& p, const Frame& f, const std::vector<figure::WorldPoint>& line,
                  Rgb colour, double width, double dash) {
  // Each run becomes a Path of its own, so separate runs are not joined by a line.
  for (const auto& run : insideWindow(line, f.window)) {
    std::vector<Point> points;
    points.reserve(run.size());
    for (const figure::WorldPoint& w : run) points.push_back(f.at(w));
    addLine(p, std::move(points), colour, width, dash);
  }
}

void addMarks(Picture& p, const Frame& f, const std::vector<figure::WorldPoint>& points,
              Shape shape, double size, Rgb colour, double width) {
  // Only the centre is tested, so a mark near the edge can reach over the frame.
  for (const figure::WorldPoint& w : points)
    if (inWindow(w, f.window))
      p.items.emplace_back(std::in_place_type<Mark>, Mark{f.at(w), shape, size, colour, width});
}

void gridAndTicks(Picture& p, const Frame& f) {
  for (double v : ticksOf(f.window.x)) {
    // Only x is used; the window's lower edge merely completes the point.
    const double x = f.at({v, f.window.y.min}).x;
    addLine(p, {{x, f.top}, {x, f.bottom}}, kGridGrey, 1.0);
    addLine(p, {{x, f.bottom}, {x, f.bottom + kTickLength}}, kBlack, 1.0);
    addText(p, {x, f.bottom + kTickLength + 17.0}, tickLabel(v, f.window.x.decimals), kLabelSize,
            kBlack, Anchor::Middle);
  }
  for (double v : ticksOf(f.window.y)) {
    const double y = f.at({f.window.x.min, v}).y;
    addLine(p, {{f.left, y}, {f.right, y}}, kGridGrey, 1.0);
    addLine(p, {{f.left - kTickLength, y}, {f.left, y}}, kBlack, 1.0);
    // The label ends 12 units left of the frame, and its baseline is 5 below the tick so that the
    // digits sit level with it.
    addText(p, {f.left - kTickLength - 4.0, y + 5.0}, tickLabel(v, f.window.y.decimals), kLabelSize,
            kBlack, Anchor::End);
  }
  addWorldLine(p, f, {{f.window.x.min, 0.0}, {f.window.x.max, 0.0}}, kAxisGrey, 1.0);
  addWorldLine(p, f, {{0.0, f.window.y.min}, {0.0, f.window.y.max}}, kAxisGrey, 1.0);
}

void outlineAndTitles(Picture& p, const Frame& f, const std::string& across,
                      const std::string& upwards) {
  // The first corner is repeated because a Path is not closed by itself.
  addLine(
      p,
      {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}},
      kBlack, 1.5);
  addText(p, {(f.left + f.right) / 2.0, f.bottom + 64.0}, across, kTitleSize, kBlack,
          Anchor::Middle);
  addText(p, {f.left - 78.0, (f.top + f.bottom) / 2.0}, upwards, kTitleSize, kBlack,
          Anchor::Middle, true);
}

LegendRow markRow(Shape shape, double size, Rgb colour, double width, std::string name) {
  return {{Mark{{0.0, 0.0}, shape, size, colour, width}}, std::move(name)};
}

LegendRow lineRow(Rgb colour, double width, double dash, std::string name) {
  // The sample is 28 units long. Moved to left + 24 by legend(), it spans left + 10 to left + 38,
  // clear of the name at left + 48.
  return {{Path{{{-14.0, 0.0}, {14.0, 0.0}}, colour, width, dash}}, std::move(name)};
}

LegendRow letterRow(const char* letter, Rgb colour, std::string name) {
  return {{Text{{0.0, 6.0}, letter, kTitleSize, colour, Anchor::Middle}}, std::move(name)};
}

void legend(Picture& p, const Frame& f, const std::vector<LegendRow>& rows) {
  if (rows.empty()) return;
  const double left = f.right + 24.0, top = f.top, row = 28.0;
  // Added before the rows so that it lies beneath them. It stops 12 units short of the page's
  // right edge, and three rows make it 3 * 28 + 12 = 96 high.
  p.items.emplace_back(
      std::in_place_type<Box>,
      Box{{left, top}, p.width - left - 12.0, row * rows.size() + 12.0, kWhite, true, kBlack});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The middle of row i: top + 20 for the first, top + 48 for the second.
    const double y = top + 6.0 + row * (i + 0.5);
    for (const Item& item : rows[i].sample) p.items.push_back(movedBy(item, {left + 24.0, y}));
    addText(p, {left + 48.0, y + 5.0}, rows[i].name, 14.0, kBlack);
  }
}

void caption(Picture& p, const Frame& f, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    addText(p, {f.left, p.height - kCaptionLine * static_cast<double>(lines.size() - i)},
            lines[i], kTitleSize, kBlack);
}

std::string shortNumber(double v) {
  char buffer[32];
  // %.4g drops trailing zeros and turns to an exponent for large or tiny values: 0.123456 gives
  // "0.1235", 12346 gives "1.235e+04". The longest finite result has 11 characters, well within
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

}  // namespace rl::vector::report
