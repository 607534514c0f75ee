// The design on the plot (--design): the target poles marked with a '+',
// and with --branches the traced locus of the least-gain design's
// compensated loop drawn over the original, in a colour of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "design/root_locus_design.h"
#include "figure/plot_figure.h"
#include "problem/open_loop.h"
#include "problem/plot_window.h"
#include "trace/locus_trace.h"

namespace rl::plot {
class PlotLayer;
}

namespace rl::view {

inline constexpr std::int16_t kTargetMarker = '+';

// The extent of the open loop's roots widened to take in the target poles,
// so that the scales chosen from it show them.
problem::PlotExtent withTargets(problem::PlotExtent extent, const design::DesignReport& design);

// The traced locus of the least-gain design's compensated loop; none when
// no design was found. Traced once a pass, for the screen and the figure.
std::optional<trace::Trace> designedLocus(const design::DesignReport& design);

// Draws what the design adds in `colour`: the targets, and the compensated
// locus `designed` unless it is null (drawn with --branches). Leaves the pen
// in that colour (the plot pass sets its sweep's pen afterwards).
void drawDesign(plot::PlotLayer& plot, const problem::PlotWindow& w,
                const design::DesignReport& design, const trace::Trace* designed,
                std::int16_t colour);

// Puts the same into a pass's figure, as world values: both target poles,
// and the compensated locus unless it is null.
void addDesign(figure::PlotFigure& figure, const design::DesignReport& design,
               const trace::Trace* designed);

}  // namespace rl::view
