/*
 * Turns a plot figure into a page of drawing items. The window is chosen first and the frame built
 * from it; the helpers then take that one frame, so curves, marks and labels share the same
 * mapping from world to page. Items are appended in paint order: grid, locus, then marks. The
 * legend is worked out separately from the same figure, so a change to a drawing condition or a
 * line style has to be made in both places.
 */
#include "vector/report_picture.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "vector/report_parts.h"
#include "vector/report_window.h"

namespace rl::vector {
namespace {

using figure::WorldPoint;
using namespace report;

// Rays of damping ratio 0.1 ... 0.9 from the origin into the left half
// plane, and half circles of natural frequency at the x axis's ticks.
void dampingGrid(Picture& p, const Frame& f) {
  const ReportWindow& w = f.window;
  // Distance from the origin to the farthest corner the window's bounds allow, so a ray of this
  // length does not stop short inside the frame: x from -4 to 2 and y from -3 to 3 give hypot(4,
  // 3) = 5.
  const double reach = std::hypot(std::max(std::fabs(w.x.min), std::fabs(w.x.max)),
                                  std::max(std::fabs(w.y.min), std::fabs(w.y.max)));
  for (int k = 1; k <= 9; ++k) {
    const double zeta = k / 10.0;
    // zeta is the cosine of the ray's angle from the negative real axis and wn its sine, so the
    // direction has length 1: zeta = 0.6 gives (-0.6, 0.8).
    const double wn = std::sqrt(1.0 - zeta * zeta);
    for (double side : {1.0, -1.0}) {
      const std::vector<WorldPoint> ray = {{0.0, 0.0}, {-zeta * reach, side * wn * reach}};
      addWorldLine(p, f, ray, kDampingGrey, 1.0, 3.0);
      // Cut to the window here to find where the visible ray ends, which is where its label goes.
      // The lower ray mirrors the upper one and gets no label.
      const auto runs = insideWindow(ray, w);
      if (side > 0.0 && !runs.empty()) {
        const Point end = f.at(runs.back().back());
        addText(p, {end.x + 3.0, end.y + 14.0}, shortNumber(zeta), 12.0, kDampingGrey);
      }
    }
  }
  const double step = w.x.step;
  // The cap of 60 bounds the work when the window lies many steps away from the origin.
  for (int k = 1; k * step <= reach && k <= 60; ++k) {
    const double r = k * step;
    std::vector<WorldPoint> arc;
    for (int i = 0; i <= 90; ++i) {
      const double a = std::numbers::pi / 2.0 + std::numbers::pi * i / 90.0;
      arc.push_back({r * std::cos(a), r * std::sin(a)});
    }
    addWorldLine(p, f, arc, kDampingGrey, 1.0, 3.0);
    if (inWindow({-r, 0.0}, w)) {
      const Point at = f.at({-r, 0.0});
      addText(p, {at.x + 3.0, at.y + 14.0}, shortNumber(r), 12.0, kDampingGrey);
    }
  }
}

void asymptotes(Picture& p, const Frame& f, const figure::PlotFigure& fig) {
  const ReportWindow& w = f.window;
  // Longer than the window's diagonal, so an asymptote that starts inside the window ends outside
  // it: 10 wide and 8 high give 72.
  const double reach = 4.0 * (w.x.max - w.x.min + w.y.max - w.y.min);
  for (const figure::Asymptote& a : fig.asymptotes) {
    const double t = a.angleDeg * std::numbers::pi / 180.0;
    addWorldLine(p, f, {{a.centroid, 0.0}, {a.centroid + reach * std::cos(t), reach * std::sin(t)}},
                 kAsymptoteGrey, 1.2, 8.0);
  }
}

void sketchLetters(Picture& p, const Frame& f, const std::vector<WorldPoint>& points,
                   const char* letter) {
  for (const WorldPoint& w : points) {
    if (!inWindow(w, f.window)) continue;
    const Point at = f.at(w);
    addText(p, {at.x, at.y - 8.0}, letter, kTitleSize, kSketchGreen, Anchor::Middle);
    p.items.emplace_back(std::in_place_type<Mark>, Mark{at, Shape::Dot, 5.0, kSketchGreen, 1.0});
  }
}

// Sizes, widths and dashes repeat those used in reportPicture and must change with them. The rows
// for open-loop and closed-loop poles are there even when the figure has none.
std::vector<LegendRow> legendOf(const figure::PlotFigure& fig) {
  std::vector<LegendRow> e;
  e.push_back(markRow(Shape::Cross, 12.0, kOpenLoopRed, 2.0, "open-loop poles"));
  if (!fig.zeros.empty()) e.push_back(markRow(Shape::Circle, 12.0, kOpenLoopRed, 2.0, "open-loop zeros"));
  e.push_back(markRow(Shape::Dot, 5.0, kSweptOrange, 1.0, "closed-loop poles"));
  if (!fig.branches.empty()) e.push_back(lineRow(kLocusBlue, 1.8, 0.0, "traced branches"));
  if (fig.sketchMarks && !fig.asymptotes.empty())
    e.push_back(lineRow(kAsymptoteGrey, 1.2, 8.0, "asymptotes"));
  if (fig.sketchMarks && !fig.breakPoints.empty())
    e.push_back(letterRow("B", kSketchGreen, "break points"));
  if (fig.sketchMarks && !fig.crossings.empty())
    e.push_back(letterRow("C", kSketchGreen, "axis crossings"));
  if (fig.dampingGrid) e.push_back(lineRow(kDampingGrey, 1.0, 3.0, "damping grid"));
  if (!fig.designTargets.empty())
    e.push_back(markRow(Shape::Plus, 14.0, kDesignPurple, 2.0, "design targets"));
  if (!fig.designBranches.empty())
    e.push_back(lineRow(kDesignPurple, 1.8, 6.0, "designed locus"));
  return e;
}

std::string gainText(const figure::PlotFigure& fig) {
  if (fig.gains == 0) return "no gains swept";
  if (fig.gains == 1) return "K = " + shortNumber(fig.firstGain) + " (1 gain)";
  return "K = " + shortNumber(fig.firstGain) + " to " + shortNumber(fig.lastGain) + " (" +
         std::to_string(fig.gains) + " gains)";
}

}  // namespace

Picture reportPicture(const figure::PlotFigure& fig, double width, double height) {
  Picture p = page(width, height, fig.openLoop);
  const Frame f = frameOn(p, reportWindow(fig));

  gridAndTicks(p, f);
  if (fig.dampingGrid) dampingGrid(p, f);
  if (fig.sketchMarks) asymptotes(p, f, fig);
  for (const auto& branch : fig.branches) addWorldLine(p, f, branch, kLocusBlue, 1.8);
  for (const auto& branch : fig.designBranches) addWorldLine(p, f, branch, kDesignPurple, 1.8, 6.0);
  addMarks(p, f, fig.closedLoop, Shape::Dot, 5.0, kSweptOrange, 1.0);
  if (fig.sketchMarks) {
    sketchLetters(p, f, fig.breakPoints, "B");
    sketchLetters(p, f, fig.crossings, "C");
  }
  // Drawn after the closed-loop dots: at small gains those gather on the open-loop poles and would
  // cover the crosses.
  addMarks(p, f, fig.poles, Shape::Cross, 12.0, kOpenLoopRed, 2.0);
  addMarks(p, f, fig.zeros, Shape::Circle, 12.0, kOpenLoopRed, 2.0);
  addMarks(p, f, fig.designTargets, Shape::Plus, 14.0, kDesignPurple, 2.0);
  outlineAndTitles(p, f, "Real axis", "Imaginary axis");
  legend(p, f, legendOf(fig));
  caption(p, f, {fig.openLoop, gainText(fig)});
  return p;
}

}  // namespace rl::vector
