// What every plot pass draws in its window: the grid of major steps, the
// open loop's zero and pole markers, and each gain's closed-loop poles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "draw/canvas.h"
#include "problem/plot_window.h"
#include "problem/roots.h"

namespace rl::plot {
class PlotLayer;
}

namespace rl::view {

inline constexpr std::int16_t kPoleMarker = 'X';
inline constexpr std::int16_t kZeroMarker = '0';

// Lines at minimum + k x step, k = 0 to 10, along both axes, in the pen the
// plot holds, named the grid for the drawing's back-ends.
void drawGrid(plot::PlotLayer& plot, const problem::PlotWindow& w);

// The roots as `marker` in `colour`, as the root finder gave them, named
// `part` for the drawing's back-ends; the pen keeps that colour and marker.
// Nothing for no roots.
void markRoots(plot::PlotLayer& plot, const problem::Roots& roots, std::int16_t marker,
               std::int16_t colour, draw::Part part);

// The closed-loop poles inside the window, both ends included, in root order.
// Only the first `count` places are set: a sweep makes one of these for
// every gain, and clearing all 2 x 101 places each time was a measurable
// part of a long sweep's drawing thread.
struct WindowPoints {
  std::int16_t count = 0;
  std::array<float, problem::kSlots> x, y;
};
WindowPoints insideWindow(const problem::PlotWindow& window, const problem::Roots& poles);

// One gain's poles inside the window, in the pen the plot holds.
void markPoles(plot::PlotLayer& plot, const problem::PlotWindow& window,
               const problem::Roots& poles);

// The poles inside the window of consecutive gains, drawn together in one
// call when draw() is asked, when kGainsPerDraw gains are held, or before
// the next gain's would not fit. One call draws the pixels that a
// markPoles per gain would (the markers in the same order, the scratch cell
// cleared last), for much less than a call per gain costs.
class PoleMarkers {
 public:
  static constexpr std::size_t kGainsPerDraw = 64;
  static constexpr std::size_t kMostMarkers = 4096;  // within plotPoints' 16-bit count

  PoleMarkers(plot::PlotLayer& plot, const problem::PlotWindow& window)
      : plot_(plot), window_(window) {}
  void add(const problem::Roots& poles);
  void draw();

 private:
  plot::PlotLayer& plot_;
  const problem::PlotWindow window_;
  std::size_t count_ = 0;
  std::size_t gains_ = 0;
  std::array<float, kMostMarkers> x_, y_;
};

}  // namespace rl::view
