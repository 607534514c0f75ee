// The world window of a report picture and the geometry of its frame: the
// screen's window, or with traced branches a window fitted to the traced
// locus with a margin; tick values at whole multiples of a step of 1, 2 or
// 5 times a power of ten; and the cutting of lines to the window.
#pragma once

#include <vector>

#include "figure/plot_figure.h"

namespace rl::vector {

struct Span {
  double min = 0.0, max = 1.0, step = 0.1;
  int decimals = 1;  // of a tick label
};

struct ReportWindow {
  Span x, y;
};

// The screen's window, or fitted to the traced branches (inside the trace's
// disc), the open-loop poles and zeros, the break points and crossings.
ReportWindow reportWindow(const figure::PlotFigure& figure);

// A span holding lo to hi with a margin, from and to whole ticks of a step
// of 1, 2 or 5 times a power of ten, about eight of them.
Span fittedSpan(double lo, double hi);

// The tick values of a span: every multiple of its step within it.
std::vector<double> ticksOf(const Span& span);

// The tick label of v with the span's decimals ("-0" written "0").
std::string tickLabel(double v, int decimals);

// The parts of a polyline inside the window, each a run of points.
std::vector<std::vector<figure::WorldPoint>> insideWindow(
    const std::vector<figure::WorldPoint>& line, const ReportWindow& window);

bool inWindow(figure::WorldPoint p, const ReportWindow& window);

}  // namespace rl::vector
