/*
 * Chooses the world window of a report picture and does the arithmetic of its axes. With traced
 * branches the points are gathered in a box whose sides become spans rounded out to whole ticks;
 * otherwise the screen's axis limits are kept and just the step is checked. Ticks, labels and line
 * cutting then work from the resulting spans, and rely on a positive step and on min lying below
 * max.
 */
#include "vector/report_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace rl::vector {
namespace {

// Ticks on one axis of a fitted window, about this many.
constexpr double kTicksWanted = 8.0;
// The fitted window reaches this fraction of its span beyond what it holds.
constexpr double kMargin = 0.08;
// A span never holds more ticks than this, whatever the numbers.
constexpr double kMostTicks = 200.0;

// 1, 2 or 5 times a power of ten, near span / kTicksWanted.
double niceStep(double span) {
  // The first candidate not below the rough step wins: a span of 11.6 gives 1.45 and so 2, while
  // 56 gives 7, passes 5 and falls through to 10. The span must be positive for the logarithm.
  const double rough = span / kTicksWanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10.0 * power;
}

// The fewest decimals, up to six, that write the step exactly: 0.05 needs 2. The tolerance absorbs
// binary rounding of the product.
int decimalsFor(double step) {
  int d = 0;
  while (d < 6 && std::fabs(step * std::pow(10.0, d) - std::round(step * std::pow(10.0, d))) > 1e-6)
    ++d;
  return d;
}

Span spanOf(double lo, double hi) {
  // Equal ends get a span of their own: a lone value 3 becomes 2 to 4, and with margin and step
  // 0.5 ends up as 1.5 to 4.5.
  if (!(hi > lo)) {
    lo -= 1.0;
    hi += 1.0;
  }
  const double margin = kMargin * (hi - lo);
  lo -= margin;
  hi += margin;
  Span s;
  s.step = niceStep(hi - lo);
  s.min = std::floor(lo / s.step) * s.step;
  s.max = std::ceil(hi / s.step) * s.step;
  s.decimals = decimalsFor(s.step);
  return s;
}

Span screenSpan(const figure::AxisScale& a) {
  Span s;
  s.min = a.min;
  s.max = a.max;
  s.step = a.step > 0.0f ? a.step : (a.max - a.min) / 10.0;
  if (!(s.max > s.min) || !std::isfinite(s.min) || !std::isfinite(s.max)) return spanOf(-1, 1);
  // A step too fine for the range is replaced, the limits staying as they are: 0 to 1000 in steps
  // of 1 changes to steps of 200.
  if (!(s.step > 0.0) || (s.max - s.min) / s.step > kMostTicks) s.step = niceStep(s.max - s.min);
  s.decimals = decimalsFor(s.step);
  return s;
}

struct Box {
  // Starts inside out, xLo at plus and xHi at minus infinity, so the first point sets both. xLo
  // must be declared before xHi, which is initialised from it.
  double xLo = std::numeric_limits<double>::infinity(), xHi = -xLo, yHi = 0.0;
  void add(figure::WorldPoint p) {
    if (!std::isfinite(p.re) || !std::isfinite(p.im)) return;
    xLo = std::min(xLo, p.re);
    xHi = std::max(xHi, p.re);
    yHi = std::max(yHi, std::fabs(p.im));
  }
};

ReportWindow fitted(const figure::PlotFigure& f) {
  Box box;
  for (const auto* points : {&f.poles, &f.zeros, &f.breakPoints, &f.crossings, &f.designTargets})
    for (const figure::WorldPoint& p : *points) box.add(p);
  // Branches can run off towards infinity, so points beyond the trace's disc do not stretch the
  // window. A radius of 0 or less means no limit.
  for (const auto& branch : f.branches)
    for (const figure::WorldPoint& p : branch)
      if (f.traceRadius <= 0.0 ||
          std::hypot(p.re - f.traceCentre.re, p.im - f.traceCentre.im) <= f.traceRadius)
        box.add(p);
  if (!(box.xHi >= box.xLo)) return {spanOf(-1, 1), spanOf(-1, 1)};
  // The locus is symmetric about the real axis, and so is the window.
  return {spanOf(box.xLo, box.xHi), spanOf(-box.yHi, box.yHi)};
}

// Liang-Barsky: the part [t0, t1] of p + t d (0 <= t <= 1) inside lo..hi.
bool clip(double p, double d, double lo, double hi, double& t0, double& t1) {
  // A segment parallel to this pair of edges would divide by zero, so its position alone decides.
  // Otherwise t0 and t1 are narrowed in place, and calling this for x and then y leaves the part
  // inside both: p = -2, d = 4 within -1 to 1 gives 0.25 to 0.75.
  if (d == 0.0) return p >= lo && p <= hi;
  double a = (lo - p) / d, b = (hi - p) / d;
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return t0 <= t1;
}

}  // namespace

Span fittedSpan(double lo, double hi) { return spanOf(lo, hi); }

ReportWindow reportWindow(const figure::PlotFigure& figure) {
  if (!figure.branches.empty()) return fitted(figure);
  return {screenSpan(figure.x), screenSpan(figure.y)};
}

std::vector<double> ticksOf(const Span& s) {
  std::vector<double> ticks;
  if (!(s.step > 0.0) || (s.max - s.min) / s.step > kMostTicks) return ticks;
  // Ticks are whole multiples of the step, not a running sum, so errors do not build up. The small
  // slack keeps a tick that rounding puts just outside either end.
  const double first = std::ceil(s.min / s.step - 1e-9);
  for (double k = first; k * s.step <= s.max + 1e-9 * s.step; ++k) ticks.push_back(k * s.step);
  return ticks;
}

std::string tickLabel(double v, int decimals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), v);
  std::string s = buffer;
  // A small negative value can round to zero and keep its sign: -0.04 with one decimal prints as
  // "-0.0" and becomes "0.0".
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

bool inWindow(figure::WorldPoint p, const ReportWindow& w) {
  return p.re >= w.x.min && p.re <= w.x.max && p.im >= w.y.min && p.im <= w.y.max;
}

std::vector<std::vector<figure::WorldPoint>> insideWindow(
    const std::vector<figure::WorldPoint>& line, const ReportWindow& w) {
  std::vector<std::vector<figure::WorldPoint>> runs;
  std::vector<figure::WorldPoint> run;
  auto end = [&] {
    if (run.size() >= 2) runs.push_back(run);
    run.clear();
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const figure::WorldPoint a = line[i], b = line[i + 1];
    const double dx = b.re - a.re, dy = b.im - a.im;
    double t0 = 0.0, t1 = 1.0;
    if (!std::isfinite(dx) || !std::isfinite(dy) || !clip(a.re, dx, w.x.min, w.x.max, t0, t1) ||
        !clip(a.im, dy, w.y.min, w.y.max, t0, t1)) {
      end();
      continue;
    }
    const figure::WorldPoint from{a.re + t0 * dx, a.im + t0 * dy};
    const figure::WorldPoint to{a.re + t1 * dx, a.im + t1 * dy};
    // Entering from outside starts a new run. Within a run the start point is already there as the
    // previous end, so it is not added twice: (-2, 0), (0, 0), (2, 0) in a window of -1 to 1 gives
    // one run, (-1, 0), (0, 0), (1, 0).
    if (t0 > 0.0) end();
    if (run.empty()) run.push_back(from);
    run.push_back(to);
    if (t1 < 1.0) end();
  }
  end();
  return runs;
}

}  // namespace rl::vector
