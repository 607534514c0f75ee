#include "view/plot_marks.h"

#include <cstddef>

#include "plot/plot_layer.h"

namespace rl::view {
namespace {
constexpr int kGridLines = 11;
}  // namespace

void drawGrid(plot::PlotLayer& plot, const problem::PlotWindow& w) {
  plot.setPart(draw::Part::Grid);
  std::array<float, 2> x = {w.xMin, w.xMax};
  std::array<float, 2> y = {w.yMin, w.yMin};
  // Positions accumulated by addition, as the axes' ticks are.
  for (int k = 0; k < kGridLines; ++k) {
    plot.plotPoints(plot::Join::WithLines, 2, x, y);
    y[0] = y[0] + w.yStep;
    y[1] = y[0];
  }
  x = {w.xMin, w.xMin};
  y = {w.yMin, w.yMax};
  for (int k = 0; k < kGridLines; ++k) {
    plot.plotPoints(plot::Join::WithLines, 2, x, y);
    x[0] = x[0] + w.xStep;
    x[1] = x[0];
  }
}

void markRoots(plot::PlotLayer& plot, const problem::Roots& roots, std::int16_t marker,
               std::int16_t colour, draw::Part part) {
  if (roots.count == 0) return;
  plot.setPart(part);
  plot.setPen(plot::kSolidLine, colour, marker, colour);
  plot.plotPoints(plot::Join::MarkersOnly, roots.count, roots.re, roots.im);
}

WindowPoints insideWindow(const problem::PlotWindow& window, const problem::Roots& poles) {
  WindowPoints w;
  for (std::size_t j = 0; j < static_cast<std::size_t>(poles.count); ++j) {
    const float re = poles.re[j];
    const float im = poles.im[j];
    if (contains(window, re, im)) {
      w.x[static_cast<std::size_t>(w.count)] = re;
      w.y[static_cast<std::size_t>(w.count)] = im;
      ++w.count;
    }
  }
  return w;
}

void markPoles(plot::PlotLayer& plot, const problem::PlotWindow& window,
               const problem::Roots& poles) {
  const WindowPoints w = insideWindow(window, poles);
  plot.plotPoints(plot::Join::MarkersOnly, w.count, w.x, w.y);
}

void PoleMarkers::add(const problem::Roots& poles) {
  if (count_ + static_cast<std::size_t>(poles.count) > x_.size()) draw();
  for (std::size_t j = 0; j < static_cast<std::size_t>(poles.count); ++j) {
    const float re = poles.re[j];
    const float im = poles.im[j];
    if (contains(window_, re, im)) {
      x_[count_] = re;
      y_[count_] = im;
      ++count_;
    }
  }
  if (++gains_ == kGainsPerDraw) draw();
}

void PoleMarkers::draw() {
  if (count_ > 0)
    plot_.plotPoints(plot::Join::MarkersOnly, static_cast<std::int16_t>(count_), x_, y_);
  count_ = 0;
  gains_ = 0;
}

}  // namespace rl::view
