/*
 * Draws the sketching rules in a window: asymptotes first, then break points, then axis crossings,
 * so that markers lie over the dashed lines. clipRay cuts each asymptote with the same interval
 * test that serves the branches, while points are tested singly, collected, and sent to markPoints
 * in one call a kind. A kind with nothing visible leaves part and pen alone.
 */
#include "view/sketch_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "plot/plot_layer.h"
#include "view/window_clip.h"

namespace rl::view {
namespace {

// Direction of an angle in degrees, exact along the axes.
void directionOf(double angleDeg, double& dx, double& dy) {
  const double a = angleDeg * std::numbers::pi / 180.0;
  dx = std::cos(a);
  dy = std::sin(a);
  // The cosine of 90 degrees comes out near 6e-17. Left so, clipToInterval would divide by it
  // instead of treating x as fixed, and an upright ray starting on the right edge would get t1 = 0
  // and vanish.
  if (std::fabs(dx) < 1e-12) dx = 0.0;
  if (std::fabs(dy) < 1e-12) dy = 0.0;
}

void markPoints(plot::PlotLayer& plot, std::int16_t marker, std::int16_t colour, draw::Part part,
                const std::vector<float>& x, const std::vector<float>& y) {
  if (x.empty()) return;
  plot.setPart(part);
  plot.setPen(plot::kSolidLine, colour, marker, colour);
  plot.plotPoints(plot::Join::MarkersOnly, static_cast<std::int16_t>(x.size()), x, y);
}

}  // namespace

std::optional<WindowSegment> clipRay(double x0, double y0, double angleDeg, float xMin, float xMax,
                                     float yMin, float yMax) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(angleDeg)) return std::nullopt;
  if (!(xMin < xMax) || !(yMin < yMax)) return std::nullopt;
  double dx = 0.0;
  double dy = 0.0;
  directionOf(angleDeg, dx, dy);
  double t0 = 0.0;
  // A ray has no far end of its own; the window's limits supply it. From -2 at 180 degrees with x
  // from -6 to 2, t1 becomes 4 and the ends are -2 and -6.
  double t1 = std::numeric_limits<double>::infinity();
  if (!clipToInterval(x0, dx, xMin, xMax, t0, t1) || !clipToInterval(y0, dy, yMin, yMax, t0, t1))
    return std::nullopt;
  // clipToInterval accepts a range of a single point, such as a ray touching a corner; that is no
  // segment to draw.
  if (!std::isfinite(t1) || t1 <= t0) return std::nullopt;
  WindowSegment s;
  const double ts[2] = {t0, t1};
  for (int k = 0; k < 2; ++k) {
    // Rounded to single precision and kept on the window's edge.
    s.x[k] = std::clamp(static_cast<float>(x0 + ts[k] * dx), xMin, xMax);
    s.y[k] = std::clamp(static_cast<float>(y0 + ts[k] * dy), yMin, yMax);
  }
  return s;
}

void drawSketchMarks(plot::PlotLayer& plot, const problem::PlotWindow& w,
                     const sketch::SketchRules& r, std::int16_t colour) {
  if (r.status != sketch::SketchStatus::Ok) return;

  bool penSet = false;
  for (double angle : r.asymptotes.anglesDeg) {
    const auto seg = clipRay(r.asymptotes.centroid, 0.0, angle, w.xMin, w.xMax, w.yMin, w.yMax);
    if (!seg) continue;
    // Waits for the first asymptote that is visible, and then sets part and pen once for all of
    // them.
    if (!penSet) {
      plot.setPart(draw::Part::Asymptote);
      plot.setPen(kAsymptoteDash, colour, plot::kNoMarker, colour);
    }
    penSet = true;
    plot.plotPoints(plot::Join::WithLines, 2, seg->x, seg->y);
  }

  std::vector<float> x;
  std::vector<float> y;
  for (const sketch::BreakPoint& b : r.breakPoints) {
    // Rounded before the test, so the value tested is the value plotted.
    const float sigma = static_cast<float>(b.sigma);
    if (!problem::contains(w, sigma, 0.0f)) continue;
    x.push_back(sigma);
    y.push_back(0.0f);
  }
  markPoints(plot, kBreakMarker, colour, draw::Part::BreakPoint, x, y);

  x.clear();
  y.clear();
  for (const sketch::AxisCrossing& c : r.crossings) {
    const float omega = static_cast<float>(c.omega);
    const float ys[2] = {omega, -omega};
    // At 0 both signs name the same point, so it is marked once.
    for (int k = 0; k < (omega == 0.0f ? 1 : 2); ++k) {
      if (!problem::contains(w, 0.0f, ys[k])) continue;
      x.push_back(0.0f);
      y.push_back(ys[k]);
    }
  }
  markPoints(plot, kCrossingMarker, colour, draw::Part::AxisCrossing, x, y);
}

}  // namespace rl::view
