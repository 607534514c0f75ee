/*
 * Builds the grid's curves as branches, so that windowRuns can cut them just as it cuts a traced
 * locus, then draws them and their labels. Lines are plotted curve by curve while the labels that
 * fit are collected, and the labels are painted in a second pass. Curve order matters: a label
 * gives way to those placed before it, so rays win over circles.
 */
#include "view/damping_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "plot/plot_layer.h"
#include "view/branch_plot.h"

namespace rl::view {
namespace {

constexpr std::int16_t kDotted = 2;
// Two degrees a segment; a half circle has 91 points, few enough for one plotPoints call.
constexpr int kCircleSegments = 90;
// Keeps a step that is tiny against the window from filling it with circles.
constexpr int kMostCircles = 20;

std::string decimalLabel(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

trace::Branch rayTo(double re, double im, double length) {
  return {{0.0, {0.0, 0.0}}, {0.0, {re * length, im * length}}};
}

// From the top of the circle (on the imaginary axis) round the left half
// plane to its bottom.
trace::Branch halfCircle(double r) {
  trace::Branch b;
  for (int i = 0; i <= kCircleSegments; ++i) {
    const double phi = std::numbers::pi / 2.0 + std::numbers::pi * i / kCircleSegments;
    b.push_back({0.0, {r * std::cos(phi), r * std::sin(phi)}});
  }
  return b;
}

// A window wholly to the right of the origin counts its x as 0. With xMin -4 and y from -3 to 3
// the result is 5.
double farthestLeftCorner(const problem::PlotWindow& w) {
  const double x = std::min(0.0, static_cast<double>(w.xMin));
  const double y =
      std::max(std::abs(static_cast<double>(w.yMin)), std::abs(static_cast<double>(w.yMax)));
  return std::hypot(x, y);
}

// The label's cell, left-aligned on the run's last point and pulled inside
// the plot area; false when the plot area is too small for it.
bool labelPlace(const plot::PlotLayer& plot, const WindowRun& run, std::size_t length,
                std::int16_t& x, std::int16_t& y) {
  const plot::PlotFrame& f = plot.frame();
  const plot::ModeRow row = plot.currentRow();
  const int width = static_cast<int>(length) * row.cellWidth;
  const int left = std::min(f.leftColumn, f.rightColumn),
            right = std::max(f.leftColumn, f.rightColumn);
  const int bottom = std::min(f.bottomRow, f.topRow), top = std::max(f.bottomRow, f.topRow);
  // Also keeps the clamps below valid: their lower bound would pass the upper one in a smaller
  // area.
  if (right - left < width + 2 || top - bottom < row.cellHeight + 2) return false;
  const int c = plot.columnOf(run.x.back());
  const int r = plot.yOf(run.y.back());
  // The cell is centred on the point before clamping: a width of 30 at column 100 starts at 85.
  x = plot::saturateTo16Bits(std::clamp(c - width / 2, left + 1, right - width - 1));
  y = plot::saturateTo16Bits(
      std::clamp(r - row.cellHeight / 2, bottom + 1, top - row.cellHeight - 1));
  return true;
}

}  // namespace

std::vector<GridCurve> dampingGridCurves(const problem::PlotWindow& w) {
  std::vector<GridCurve> curves;
  const double reach = farthestLeftCorner(w);
  // A step of zero or less would pass the radius test for every k below, giving circles of no use.
  if (!(reach > 0.0) || !(w.xStep > 0.0f)) return curves;
  for (int k = 1; k <= 9; ++k) {
    const double zeta = k / 10.0;
    // (-zeta, up) has length 1, so the ray ends at distance reach; zeta 0.6 gives the direction
    // (-0.6, 0.8).
    const double up = std::sqrt(1.0 - zeta * zeta);
    curves.push_back({rayTo(-zeta, up, reach), decimalLabel(zeta, 1)});
    // The empty label keeps the lower ray from repeating its twin's value.
    curves.push_back({rayTo(-zeta, -up, reach), ""});
  }
  // snprintf takes a negative precision as none given and would print six decimals.
  const int decimals = w.xDecimals > 0 ? w.xDecimals : 0;
  for (int k = 1; k <= kMostCircles && k * w.xStep <= reach; ++k) {
    const double r = k * static_cast<double>(w.xStep);
    curves.push_back({halfCircle(r), decimalLabel(r, decimals)});
  }
  return curves;
}

namespace {

struct Label {
  std::string text;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// A label whose cells would overlap an earlier one's (a cell apart) is left out.
bool overlaps(const std::vector<Label>& placed, const Label& l, const plot::ModeRow& row) {
  // With cells 8 wide, a three-character label at 100 keeps later ones on its row from starting
  // before 132.
  return std::any_of(placed.begin(), placed.end(), [&](const Label& p) {
    const int w1 = static_cast<int>(p.text.size()) * row.cellWidth;
    const int w2 = static_cast<int>(l.text.size()) * row.cellWidth;
    return l.x < p.x + w1 + row.cellWidth && p.x < l.x + w2 + row.cellWidth &&
           std::abs(l.y - p.y) < row.cellHeight;
  });
}

}  // namespace

void drawDampingGrid(plot::PlotLayer& plot, const problem::PlotWindow& w, std::int16_t colour) {
  // Read before setPen replaces it; the last line puts it back.
  const plot::Pen pen = plot.pen();
  plot.setPart(draw::Part::DampingGrid);
  plot.setPen(kDotted, colour, plot::kNoMarker, colour);
  std::vector<Label> labels;
  for (const GridCurve& c : dampingGridCurves(w)) {
    const auto runs = windowRuns(c.points, w.xMin, w.xMax, w.yMin, w.yMax);
    for (const WindowRun& run : runs)
      plot.plotPoints(plot::Join::WithLines, static_cast<std::int16_t>(run.x.size()), run.x, run.y);
    // Only the first run carries the label, at the place where the curve first leaves the window
    // or ends. labelPlace has to come before overlaps, as it fills in the x and y that overlaps
    // compares.
    Label l{c.label};
    if (!c.label.empty() && !runs.empty() &&
        labelPlace(plot, runs.front(), c.label.size(), l.x, l.y) &&
        !overlaps(labels, l, plot.currentRow()))
      labels.push_back(l);
  }
  // The labels after all the dotted lines, so that no line crosses them.
  plot.setPart(draw::Part::DampingLabel);
  for (const Label& l : labels)
    plot.drawText(static_cast<std::int16_t>(l.text.size()), l.text, colour, l.x, l.y, 0);
  plot.setPen(pen.style, pen.colour, pen.marker, pen.markerColour);
}

}  // namespace rl::view
