// What every plot pass draws in its window: the grid of major steps, the
// open loop's zero and pole markers, and each gain's closed-loop poles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

// What a gain's markers are worked out from: the window and the plot's
// frame as they are when the sweep begins, copied so that the threads that
// find the poles can map them too.
struct MarkMapping {
  problem::PlotWindow window;
  draw::Frame frame;
};

// One gain's poles inside the window as the plot maps them, worked out
// where the poles are found (a sweep's worker, while they are in its cache)
// so that the thread that draws reads one short record and only paints.
// The places go into memory the one who works them out gives, the gains of
// a batch one after another, so that the drawing thread draws a batch's
// places where they are and reads no pole.
struct PoleMarks {
  std::int16_t poles = -1;   // the gain's pole count; -1: not worked out
  std::int16_t inside = 0;   // of them inside the window
  std::int16_t mapped = 0;   // of those, with a pixel: the places at `at`
  const draw::Place* at = nullptr;
};
// The marks of `poles`, their places written to `to`; not worked out when
// `to` has room for fewer places than poles.
PoleMarks poleMarks(const MarkMapping& m, const problem::Roots& poles, std::span<draw::Place> to);

// The poles inside the window of consecutive gains, drawn together in one
// call when draw() is asked, when kGainsPerDraw gains are held, or before
// the next gain's would not fit. One call draws the pixels that a
// markPoles per gain would (the markers in the same order, the scratch cell
// cleared last), for much less than a call per gain costs. Each gain's
// markers are mapped as it is added, through the frame the plot holds then
// (a sweep does not change it).
class PoleMarkers {
 public:
  static constexpr std::size_t kGainsPerDraw = 64;
  static constexpr std::size_t kMostMarkers = 4096;  // within plotPoints' 16-bit count

  PoleMarkers(plot::PlotLayer& plot, const problem::PlotWindow& window);
  // What poleMarks is to be given for marks this object takes as they are.
  const MarkMapping& mapping() const { return mapping_; }
  void add(const problem::Roots& poles);
  // The same as add(poles) for `marks` worked out from them through
  // mapping(); marks not worked out, or worked out before the plot's frame
  // changed, are mapped again from the poles. Marks whose places follow on
  // from those held are drawn from where they are, not copied: their places
  // must stay there until the next draw().
  void add(const PoleMarks& marks, const problem::Roots& poles);
  void draw();

 private:
  void held(std::size_t poles);
  void endGain();
  void keepHere();

  plot::PlotLayer& plot_;
  const MarkMapping mapping_;
  std::size_t inside_ = 0;  // poles inside the window held, with a pixel or not
  std::size_t count_ = 0;   // places held
  const draw::Place* elsewhere_ = nullptr;  // where they are, when not in at_
  std::size_t gains_ = 0;
  std::array<draw::Place, kMostMarkers> at_;
};

}  // namespace rl::view
