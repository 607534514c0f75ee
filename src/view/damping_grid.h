// The damping grid on the plot (--damping-grid): rays of constant damping
// ratio 0.1 ... 0.9 from the origin into the left half plane and circles of
// constant natural frequency at the x axis's major steps, dotted in the
// grid colour and cut to the window, each labelled by its value at its end
// where the label's cell fits inside the plot area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "problem/plot_window.h"
#include "trace/locus_trace.h"

namespace rl::plot {
class PlotLayer;
}

namespace rl::view {

struct GridCurve {
  trace::Branch points;  // the curve as a polyline (gains unused)
  std::string label;     // "0.5" for a ray, "2" for a circle
};

// The rays (upper and lower, ζ = 0.1 first) and the circles (radius x step,
// 2 x step, ... up to the window's farthest corner in the left half plane).
std::vector<GridCurve> dampingGridCurves(const problem::PlotWindow& w);

// Draws the curves and labels and leaves the pen as it found it.
void drawDampingGrid(plot::PlotLayer& plot, const problem::PlotWindow& w, std::int16_t colour);

}  // namespace rl::view
