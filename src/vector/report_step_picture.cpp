/*
 * Draws a step response as a page of items, with the window fitted to the samples and the settling
 * band before anything is placed. Optional values of the figure decide which guide lines and marks
 * appear, and the same tests are repeated for the legend rows, so the two must stay in step. Guide
 * lines go in before the curve and the peak after it, which keeps the response readable where they
 * cross.
 */
#include "vector/report_step_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "vector/report_parts.h"
#include "vector/report_window.h"

namespace rl::vector {
namespace {

using figure::WorldPoint;
using namespace report;

// The band a response settles into, as a fraction of its final value.
constexpr double kBand = 0.02;

// Time from 0 to the last sample; the response and the band in full.
ReportWindow windowOf(const figure::StepFigure& fig) {
  // Starting from 0 keeps the zero level in the window. A NaN sample changes nothing, because min
  // and max keep their first argument when the comparison fails.
  double tEnd = 0.0, lo = 0.0, hi = 0.0;
  for (const figure::TimePoint& s : fig.samples) {
    tEnd = std::max(tEnd, s.time);
    lo = std::min(lo, s.value);
    hi = std::max(hi, s.value);
  }
  if (fig.finalValue) {
    // A final value of 2 gives edges 1.96 and 2.04. For a negative one the edges come in reverse
    // order, so both are tested against lo and hi.
    for (double edge : {*fig.finalValue * (1.0 - kBand), *fig.finalValue * (1.0 + kBand)}) {
      lo = std::min(lo, edge);
      hi = std::max(hi, edge);
    }
  }
  // With no sample after t = 0 the axis covers one second instead of an empty span.
  ReportWindow w{fittedSpan(0.0, tEnd > 0.0 ? tEnd : 1.0), fittedSpan(lo, hi)};
  // The margin pushes the fitted start below zero: samples up to 10 give -2 to 12 in steps of 2,
  // and the axis then runs from 0 to 12.
  w.x.min = 0.0;  // a step response starts at t = 0, on a tick
  if (lo >= 0.0) w.y.min = 0.0;  // and, never below it, stands on the frame
  return w;
}

std::vector<WorldPoint> level(const ReportWindow& w, double value) {
  return {{w.x.min, value}, {w.x.max, value}};
}

std::string gainLine(const figure::StepFigure& fig) {
  return fig.figures.empty() ? fig.heading : fig.heading + ": " + fig.figures;
}

}  // namespace

Picture reportStepPicture(const figure::StepFigure& fig, double width, double height) {
  Picture p = page(width, height, fig.heading);
  const Frame f = frameOn(p, windowOf(fig));
  std::vector<LegendRow> rows;

  gridAndTicks(p, f);
  // At a final value of 0 both edges would fall on the final value's own line, so the band is left
  // out here and in the legend.
  if (fig.finalValue && *fig.finalValue != 0.0) {
    for (double edge : {*fig.finalValue * (1.0 - kBand), *fig.finalValue * (1.0 + kBand)})
      addWorldLine(p, f, level(f.window, edge), kDampingGrey, 1.0, 3.0);
  }
  if (fig.finalValue) addWorldLine(p, f, level(f.window, *fig.finalValue), kSketchGreen, 1.2, 8.0);
  if (fig.settlingTime)
    addWorldLine(p, f, {{*fig.settlingTime, f.window.y.min}, {*fig.settlingTime, f.window.y.max}},
                 kAsymptoteGrey, 1.2, 8.0);
  std::vector<WorldPoint> curve;
  curve.reserve(fig.samples.size());
  for (const figure::TimePoint& s : fig.samples) curve.push_back({s.time, s.value});
  addWorldLine(p, f, curve, kLocusBlue, 1.8);
  if (fig.peak) addMarks(p, f, {{fig.peak->time, fig.peak->value}}, Shape::Cross, 12.0,
                         kOpenLoopRed, 2.0);
  outlineAndTitles(p, f, "Time (s)", "Response");

  if (!curve.empty()) rows.push_back(lineRow(kLocusBlue, 1.8, 0.0, "response"));
  if (fig.finalValue) rows.push_back(lineRow(kSketchGreen, 1.2, 8.0, "final value"));
  if (fig.finalValue && *fig.finalValue != 0.0)
    rows.push_back(lineRow(kDampingGrey, 1.0, 3.0, "2 % band"));
  if (fig.peak) rows.push_back(markRow(Shape::Cross, 12.0, kOpenLoopRed, 2.0, "peak"));
  if (fig.settlingTime) rows.push_back(lineRow(kAsymptoteGrey, 1.2, 8.0, "settling time"));
  legend(p, f, rows);
  caption(p, f, {fig.loop, gainLine(fig)});
  return p;
}

}  // namespace rl::vector
