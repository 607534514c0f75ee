// The design on the plot (--design): the target poles marked with a '+',
// and with --branches the traced locus of the least-gain design's
// compensated loop drawn over the original, in a colour of its own.
#pragma once

#include <cstdint>

#include "design/root_locus_design.h"
#include "figure/plot_figure.h"
#include "problem/open_loop.h"
#include "problem/plot_window.h"

namespace rl::plot {
class PlotLayer;
}

namespace rl::view {

inline constexpr std::int16_t kTargetMarker = '+';

// The extent of the open loop's roots widened to take in the target poles,
// so that the scales chosen from it show them.
problem::PlotExtent withTargets(problem::PlotExtent extent, const design::DesignReport& design);

// Draws what the design adds in `colour`, and leaves the pen in that colour
// (the plot pass sets its sweep's pen afterwards).
void drawDesign(plot::PlotLayer& plot, const problem::PlotWindow& w,
                const design::DesignReport& design, bool branches, std::int16_t colour);

// Puts the same into a pass's figure, as world values: both target poles,
// and with branches the compensated locus.
void addDesign(figure::PlotFigure& figure, const design::DesignReport& design, bool branches);

}  // namespace rl::view
