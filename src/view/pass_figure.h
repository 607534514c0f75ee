// The figure of a plot pass (see figure/plot_figure.h): filled from the
// pass's window and open loop when the pass is framed, and from each gain
// as it is swept, for picture back-ends that lay the plot out themselves.
#pragma once

#include <vector>

#include "figure/plot_figure.h"
#include "problem/open_loop.h"
#include "problem/plot_window.h"
#include "problem/roots.h"
#include "trace/locus_trace.h"

namespace rl::view {

struct PassFigureOptions {
  bool branches = false;     // the traced locus is drawn
  bool sketch = false;       // the sketching rules are drawn (openLoop.rules holds them)
  bool dampingGrid = false;  // the damping grid is drawn
};

// Everything but the swept gains. With branches and no sketch, the rules are
// found here from GH's coefficients, for their break points and crossings.
figure::PlotFigure passFigure(const problem::PlotWindow& window, const problem::OpenLoop& openLoop,
                              const trace::Trace& traced, const PassFigureOptions& options);

// A traced locus's branches as world lines, a line a branch.
std::vector<std::vector<figure::WorldPoint>> branchLines(const trace::Trace& traced);

// One swept gain and its closed-loop poles (those the root finder found).
void addSweptGain(figure::PlotFigure& figure, float gain, const problem::Roots& poles);

}  // namespace rl::view
