/*
 * Draws the grid and root markers at once, but gathers the poles of a sweep in PoleMarkers to
 * paint many gains together. A gain arrives either as roots, mapped on arrival, or as PoleMarks
 * already mapped through mapping(). Both ways make room first, store places, then count the gain.
 * The caller must finish with draw(), because nothing else paints the last gains held.
 */
#include "view/plot_marks.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "plot/plot_layer.h"

namespace rl::view {
namespace {
// Eleven lines bound ten steps.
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
    // Both ends take the same sum, so the line stays level.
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

PoleMarks poleMarks(const MarkMapping& m, const problem::Roots& poles, std::span<draw::Place> to) {
  PoleMarks marks;
  // Room is asked for every pole, as all may turn out to be inside. The record returned here keeps
  // poles at -1, which add reads as not worked out.
  if (to.size() < static_cast<std::size_t>(std::max<std::int16_t>(poles.count, 0))) return marks;
  std::int16_t inside = 0;
  std::int16_t mapped = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(poles.count); ++j) {
    const float re = poles.re[j];
    const float im = poles.im[j];
    if (!contains(m.window, re, im)) continue;
    ++inside;
    // A pole without a pixel doesn't advance mapped, so the next one reuses its slot. Five poles,
    // four inside and three with a pixel give 5, 4 and 3.
    if (plot::mapToPlace(m.frame, re, im, to[static_cast<std::size_t>(mapped)])) ++mapped;
  }
  marks.poles = poles.count;
  marks.inside = inside;
  marks.mapped = mapped;
  marks.at = to.data();
  return marks;
}

PoleMarkers::PoleMarkers(plot::PlotLayer& plot, const problem::PlotWindow& window)
    : plot_(plot), mapping_{window, plot.frame()} {}

// Room for a gain of `poles` poles, as a plotPoints of the held points would
// have been called before it.
void PoleMarkers::held(std::size_t poles) {
  // Counts all the coming poles, before it is known which are inside: with 4000 held, a gain of
  // 100 draws first. As count_ never exceeds inside_, this also keeps at_ from overflowing.
  if (inside_ + poles > kMostMarkers) draw();
}

void PoleMarkers::endGain() {
  if (++gains_ == kGainsPerDraw) draw();
}

// The places held, copied here from where they are.
void PoleMarkers::keepHere() {
  // Null means that the places are in at_ already.
  if (elsewhere_ == nullptr) return;
  std::copy(elsewhere_, elsewhere_ + count_, at_.begin());
  elsewhere_ = nullptr;
}

void PoleMarkers::add(const problem::Roots& poles) {
  held(static_cast<std::size_t>(poles.count));
  // Borrowed places must be moved into at_ before new ones are written behind them. If held has
  // just drawn, there is nothing to move.
  keepHere();
  for (std::size_t j = 0; j < static_cast<std::size_t>(poles.count); ++j) {
    const float re = poles.re[j];
    const float im = poles.im[j];
    if (!contains(mapping_.window, re, im)) continue;
    ++inside_;
    if (plot::mapToPlace(plot_.frame(), re, im, at_[count_])) ++count_;
  }
  endGain();
}

void PoleMarkers::add(const PoleMarks& marks, const problem::Roots& poles) {
  // Places are pixels of the frame they were mapped through, so after a frame change only the
  // poles are of use.
  if (marks.poles < 0 || !(plot_.frame() == mapping_.frame)) return add(poles);
  held(static_cast<std::size_t>(marks.poles));
  inside_ += static_cast<std::size_t>(marks.inside);
  const auto mapped = static_cast<std::size_t>(marks.mapped);
  // With nothing held, the marks are borrowed where they lie. If the next gain's places start
  // right behind them, only count_ grows: 3 places at p and 4 at p + 3 become one span of 7.
  // Otherwise all are gathered in at_.
  if (count_ == 0) {
    elsewhere_ = marks.at;
  } else if (elsewhere_ == nullptr || elsewhere_ + count_ != marks.at) {
    keepHere();
    std::copy(marks.at, marks.at + mapped, at_.begin() + static_cast<std::ptrdiff_t>(count_));
  }
  count_ += mapped;
  endGain();
}

void PoleMarkers::draw() {
  if (count_ > 0)
    plot_.markPlaces(std::span(elsewhere_ != nullptr ? elsewhere_ : at_.data(), count_));
  inside_ = 0;
  count_ = 0;
  gains_ = 0;
  // Ends the borrowing; from here on the lender may reuse that memory.
  elsewhere_ = nullptr;
}

}  // namespace rl::view
