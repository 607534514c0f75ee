/*
 * Collects a plot pass as world values, not pixels. passFigure starts a fresh figure with axes,
 * open-loop roots, branches and rules; addSweptGain then appends to that figure gain by gain, so
 * it has to come after. Roots from either path go through pointsOf, which drops the unusable ones.
 */
#include "view/pass_figure.h"

#include <algorithm>
#include <cmath>

#include "figure/open_loop_text.h"

namespace rl::view {
namespace {

using problem::Polynomial;
using problem::Roots;

// The result can be shorter than roots.count, so its indices don't match the root slots. A
// negative count is taken as 0, since the cast alone would make it enormous.
std::vector<figure::WorldPoint> pointsOf(const Roots& roots) {
  std::vector<figure::WorldPoint> points;
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max<int>(roots.count, 0)); ++i) {
    if (roots.re[i] == numerics::kRootNotFound || !std::isfinite(roots.re[i]) ||
        !std::isfinite(roots.im[i]))
      continue;
    points.push_back({roots.re[i], roots.im[i]});
  }
  return points;
}

// Rules whose status is not Ok add nothing.
void addRules(figure::PlotFigure& f, const sketch::SketchRules& r) {
  if (r.status != sketch::SketchStatus::Ok) return;
  for (double angle : r.asymptotes.anglesDeg)
    f.asymptotes.push_back({r.asymptotes.centroid, angle});
  for (const sketch::BreakPoint& b : r.breakPoints) f.breakPoints.push_back({b.sigma, 0.0});
  for (const sketch::AxisCrossing& c : r.crossings) {
    f.crossings.push_back({0.0, c.omega});
    // A crossing at omega 2 gives points at 2 and -2; one at 0 is its own mirror image and goes in
    // once.
    if (c.omega != 0.0) f.crossings.push_back({0.0, -c.omega});
  }
}

void addBranches(figure::PlotFigure& f, const trace::Trace& traced) {
  f.branches = branchLines(traced);
  f.traceCentre = {traced.regionCentre.real(), traced.regionCentre.imag()};
  f.traceRadius = traced.regionRadius;
}

}  // namespace

figure::PlotFigure passFigure(const problem::PlotWindow& w, const problem::OpenLoop& openLoop,
                              const trace::Trace& traced, const PassFigureOptions& options) {
  figure::PlotFigure f;
  f.x = {w.xMin, w.xMax, w.xStep, w.xDecimals};
  f.y = {w.yMin, w.yMax, w.yStep, w.yDecimals};
  f.poles = pointsOf(openLoop.roots.poles);
  f.zeros = pointsOf(openLoop.roots.zeros);
  if (options.branches) addBranches(f, traced);
  f.sketchMarks = options.sketch;
  // Rules already worked out for the sketch are used as they are; with branches alone they are
  // computed here, and with neither option none are added.
  if (options.sketch)
    addRules(f, openLoop.rules);
  else if (options.branches)
    addRules(f, problem::sketchOf(openLoop.num, openLoop.den));
  // Branches alone want the break points and crossings but not the asymptotes, which addRules has
  // put in as well.
  if (!options.sketch) f.asymptotes.clear();
  f.dampingGrid = options.dampingGrid;
  f.openLoop = figure::openLoopText(problem::coefficientsOf(openLoop.num),
                                    problem::coefficientsOf(openLoop.den));
  return f;
}

// Nothing is clipped or left out, so line i belongs to branch i even when that branch is empty.
std::vector<std::vector<figure::WorldPoint>> branchLines(const trace::Trace& traced) {
  std::vector<std::vector<figure::WorldPoint>> lines;
  lines.reserve(traced.branches.size());
  for (const trace::Branch& branch : traced.branches) {
    std::vector<figure::WorldPoint> line;
    line.reserve(branch.size());
    for (const trace::Vertex& v : branch) line.push_back({v.s.real(), v.s.imag()});
    lines.push_back(std::move(line));
  }
  return lines;
}

// gains tells the first call from later ones. Sweeping 0.5, 1 and 2 leaves firstGain 0.5, lastGain
// 2 and gains 3. A gain with no usable pole still counts, and closedLoop doesn't mark where one
// gain's poles end.
void addSweptGain(figure::PlotFigure& figure, float gain, const Roots& poles) {
  if (figure.gains == 0) figure.firstGain = gain;
  figure.lastGain = gain;
  ++figure.gains;
  for (const figure::WorldPoint& p : pointsOf(poles)) figure.closedLoop.push_back(p);
}

}  // namespace rl::view
