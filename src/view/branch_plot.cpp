/*
 * Cuts a traced branch to a window and hands what is left to the plot layer. windowRuns walks the
 * branch segment by segment, narrows each to its visible stretch and grows one run until the
 * branch leaves the window. drawBranches sets part and pen once, then passes the runs of each
 * branch to plotRun.
 */
#include "view/branch_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/plot_layer.h"
#include "view/window_clip.h"

namespace rl::view {
namespace {

// Points handed over in one plotPoints call; a longer run goes in pieces that
// share their end points.
constexpr std::size_t kMostPointsPerCall = 1000;

struct Window {
  double xMin, xMax, yMin, yMax;
};

// Neighbouring segments share an end, which arrives here twice; the repeat is dropped. The clamp
// follows the rounding to float, so rounding can't push a point past the edge.
void addPoint(WindowRun& run, const Window& w, double x, double y) {
  const float fx =
      std::clamp(static_cast<float>(x), static_cast<float>(w.xMin), static_cast<float>(w.xMax));
  const float fy =
      std::clamp(static_cast<float>(y), static_cast<float>(w.yMin), static_cast<float>(w.yMax));
  if (!run.x.empty() && run.x.back() == fx && run.y.back() == fy) return;
  run.x.push_back(fx);
  run.y.push_back(fy);
}

void closeRun(std::vector<WindowRun>& runs, WindowRun& run) {
  // A segment that only touches a corner leaves one point, which makes no line.
  if (run.x.size() >= 2) runs.push_back(run);
  run = {};
}

void plotRun(plot::PlotLayer& plot, const WindowRun& run) {
  // The step is one less than the piece, so 1500 points go as 0 to 999 and 999 to 1499. With
  // exactly 1000 the loop stops after one call.
  for (std::size_t from = 0; from + 1 < run.x.size(); from += kMostPointsPerCall - 1) {
    const std::size_t n = std::min(kMostPointsPerCall, run.x.size() - from);
    plot.plotPoints(plot::Join::WithLines, static_cast<std::int16_t>(n),
                    std::span(run.x).subspan(from, n), std::span(run.y).subspan(from, n));
  }
}

}  // namespace

std::vector<WindowRun> windowRuns(const trace::Branch& branch, float xMin, float xMax, float yMin,
                                  float yMax) {
  std::vector<WindowRun> runs;
  // Written as negations so that a NaN limit is refused too.
  if (!(xMin < xMax) || !(yMin < yMax)) return runs;
  const Window w{xMin, xMax, yMin, yMax};
  WindowRun run;
  for (std::size_t i = 1; i < branch.size(); ++i) {
    const std::complex<double> a = branch[i - 1].s;
    const std::complex<double> d = branch[i].s - a;
    double t0 = 0.0;
    double t1 = 1.0;
    const bool finite = std::isfinite(d.real()) && std::isfinite(d.imag());
    if (!finite || !clipToInterval(a.real(), d.real(), w.xMin, w.xMax, t0, t1) ||
        !clipToInterval(a.imag(), d.imag(), w.yMin, w.yMax, t0, t1)) {
      closeRun(runs, run);
      continue;
    }
    // t0 above 0 means the segment starts outside, so it mustn't be joined to what came before.
    if (t0 > 0.0) closeRun(runs, run);
    addPoint(run, w, a.real() + t0 * d.real(), a.imag() + t0 * d.imag());
    addPoint(run, w, a.real() + t1 * d.real(), a.imag() + t1 * d.imag());
    if (t1 < 1.0) closeRun(runs, run);
  }
  closeRun(runs, run);
  return runs;
}

void drawBranches(plot::PlotLayer& plot, const problem::PlotWindow& w, const trace::Trace& trace,
                  std::int16_t colour, draw::Part part) {
  plot.setPart(part);
  plot.setPen(plot::kSolidLine, colour, plot::kNoMarker, colour);
  for (const trace::Branch& b : trace.branches)
    for (const WindowRun& run : windowRuns(b, w.xMin, w.xMax, w.yMin, w.yMax)) plotRun(plot, run);
}

}  // namespace rl::view
