// The traced branches on the plot (--branches): solid one-pixel lines in the
// locus colour, cut to the window before they reach the plotting layer, so
// that nothing outside the window is handed over.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/canvas.h"
#include "problem/plot_window.h"
#include "trace/locus_trace.h"

namespace rl::plot {
class PlotLayer;
}

namespace rl::view {

// The parts of a branch inside the window [xMin, xMax] x [yMin, yMax], each
// a run of joined points in single precision; a piece that leaves the window
// and comes back is two runs.
struct WindowRun {
  std::vector<float> x;
  std::vector<float> y;
};
std::vector<WindowRun> windowRuns(const trace::Branch& branch, float xMin, float xMax, float yMin,
                                  float yMax);

// Draws every branch of the trace in the window of the current pass in
// `colour`, named `part` for the drawing's back-ends, and leaves the pen
// solid in that colour without a marker.
void drawBranches(plot::PlotLayer& plot, const problem::PlotWindow& w, const trace::Trace& trace,
                  std::int16_t colour, draw::Part part = draw::Part::Branch);

}  // namespace rl::view
