// The sketching rules on the plot (--sketch): the asymptotes as dashed rays
// from the centroid to the edge of the window, and a marker at every break
// point and every imaginary-axis crossing inside the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "problem/plot_window.h"
#include "sketch/sketch_rules.h"

namespace rl::plot {
class PlotLayer;
}

namespace rl::view {

inline constexpr std::int16_t kAsymptoteDash = 4;  // setPen style: dashes of 4
inline constexpr std::int16_t kBreakMarker = 'B';
inline constexpr std::int16_t kCrossingMarker = 'C';

// The part of the ray from (x0, y0) at angleDeg that lies in the window
// [xMin, xMax] x [yMin, yMax], as its two ends (both inside the window, in
// single precision); none when the ray misses the window.
struct WindowSegment {
  std::array<float, 2> x{};
  std::array<float, 2> y{};
};
std::optional<WindowSegment> clipRay(double x0, double y0, double angleDeg, float xMin, float xMax,
                                     float yMin, float yMax);

// Draws the asymptotes of the rules and their break and crossing markers in
// the state's window of the current pass, all in `colour`. Leaves the pen as the
// last of these set it; the caller sets the locus pen afterwards.
void drawSketchMarks(plot::PlotLayer& plot, const problem::PlotWindow& w,
                     const sketch::SketchRules& r, std::int16_t colour);

}  // namespace rl::view
