#include "stepview/step_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "plot/line_walk.h"
#include "response/figures_text.h"

namespace rl::stepview {
namespace {

// Colours of the 16-colour palette.
constexpr int kAxisColour = 7, kLabelColour = 15, kCurveColour = 14, kFinalColour = 10,
              kBandColour = 2, kPeakColour = 12, kSettleColour = 11;
// The plot area inside the 640x350 screen: room for the title line above,
// the tick labels left and below, the axis names at the corners.
constexpr int kLeft = 72, kRight = 624, kTop = 40, kBottom = 300;
constexpr int kCellWidth = 8, kCellHeight = 14;

enum class Dash { kSolid, kDashed, kDotted };

// The two strokes every part of the picture is drawn with.
struct Canvas {
  adapter::DisplayAdapter& screen;

  void line(int x0, int y0, int x1, int y1, int colour, Dash dash = Dash::kSolid) {
    plot::walkLineOnScreen(x0, y0, x1, y1, screen.width(), screen.height(), [&](int c, int r, std::int64_t k) {
      const bool on = dash == Dash::kSolid || (dash == Dash::kDashed && k % 8 < 5) ||
                      (dash == Dash::kDotted && k % 4 == 0);
      if (on) screen.writePixel(c, r, colour);
    });
  }
  void text(int x, int topRow, std::string_view s, int colour) {
    for (unsigned char c : s) {
      screen.drawCharacter(x, topRow, c, colour);
      x += kCellWidth;
    }
  }
};

std::string label(double v, double step) {
  if (std::abs(v) < 1e-9 * step) v = 0.0;
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 0, 6);
  char text[40];
  if (std::abs(v) >= 1e6 || (v != 0.0 && std::abs(v) < 1e-4))
    std::snprintf(text, sizeof text, "%.2g", v);
  else
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

struct Scale {
  double t0, t1, y0, y1;
  int x(double t) const { return kLeft + static_cast<int>(std::lround((t - t0) / (t1 - t0) * (kRight - kLeft))); }
  int row(double y) const {
    const double r = kBottom - (y - y0) / (y1 - y0) * (kBottom - kTop);
    return static_cast<int>(std::lround(std::clamp(r, -1e4, 1e4)));
  }
};

Scale scaleFor(const response::StepResponse& r) {
  double lo = 0.0, hi = 0.0;
  for (double v : r.value) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (r.figures) {
    lo = std::min(lo, r.figures->finalValue * 0.98);
    hi = std::max(hi, r.figures->finalValue * 1.02);
  }
  if (hi - lo <= 1e-300) hi = lo + 1.0;
  const double margin = 0.05 * (hi - lo);
  const double tEnd = r.time.empty() || r.time.back() <= 0.0 ? 1.0 : r.time.back();
  return {0.0, tEnd, lo - (lo < 0.0 ? margin : 0.0), hi + margin};
}

void drawAxes(Canvas& c, const Scale& s) {
  c.line(kLeft, kTop, kLeft, kBottom, kAxisColour);
  c.line(kLeft, kBottom, kRight, kBottom, kAxisColour);
  const Ticks xt = ticksFor(s.t0, s.t1, 8);
  for (double t : xt.values) {
    const int x = s.x(t);
    c.line(x, kBottom, x, kBottom + 4, kAxisColour);
    const std::string l = label(t, xt.step);
    c.text(x - static_cast<int>(l.size()) * kCellWidth / 2, kBottom + 7, l, kLabelColour);
  }
  const Ticks yt = ticksFor(s.y0, s.y1, 8);
  for (double y : yt.values) {
    const int row = s.row(y);
    c.line(kLeft - 4, row, kLeft, row, kAxisColour);
    const std::string l = label(y, yt.step);
    c.text(kLeft - 6 - static_cast<int>(l.size()) * kCellWidth, row - kCellHeight / 2, l,
           kLabelColour);
  }
  if (s.y0 < 0.0) c.line(kLeft, s.row(0.0), kRight, s.row(0.0), kAxisColour, Dash::kDotted);
  c.text(kRight - 6 * kCellWidth, kBottom + 7 + kCellHeight + 4, "t (s)", kLabelColour);
  c.text(8, kTop - kCellHeight - 4, "y(t)", kLabelColour);
}

void drawCurve(Canvas& c, const Scale& s, const response::StepResponse& r) {
  for (std::size_t k = 1; k < r.value.size(); ++k) {
    c.line(s.x(r.time[k - 1]), s.row(r.value[k - 1]), s.x(r.time[k]), s.row(r.value[k]),
           kCurveColour);
  }
}

void drawFigures(Canvas& c, const Scale& s, const response::StepResponse& r) {
  const response::StepFigures& f = *r.figures;
  const double yf = f.finalValue;
  c.line(kLeft, s.row(yf), kRight, s.row(yf), kFinalColour, Dash::kDashed);
  if (yf != 0.0) {
    for (double edge : {yf * 1.02, yf * 0.98})
      c.line(kLeft, s.row(edge), kRight, s.row(edge), kBandColour, Dash::kDotted);
  }
  if (f.peakTime && f.peakValue) {
    const int x = s.x(*f.peakTime), row = s.row(*f.peakValue);
    c.line(x - 4, row - 4, x + 4, row + 4, kPeakColour);
    c.line(x - 4, row + 4, x + 4, row - 4, kPeakColour);
    c.line(x, row + 5, x, kBottom, kPeakColour, Dash::kDotted);
  }
  if (f.settlingTime) {
    const int x = s.x(*f.settlingTime);
    c.line(x, kTop, x, kBottom, kSettleColour, Dash::kDashed);
  }
}

}  // namespace

Ticks ticksFor(double lo, double hi, int most) {
  Ticks t;
  const double range = hi - lo;
  if (!(range > 0.0) || !std::isfinite(range) || most < 1) return t;
  const double raw = range / most;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    t.step = m * power;
    if (t.step >= raw) break;
  }
  for (double v = std::ceil(lo / t.step) * t.step; v <= hi + 1e-9 * t.step; v += t.step) {
    t.values.push_back(std::abs(v) < 1e-9 * t.step ? 0.0 : v);
  }
  return t;
}

void drawStepResponse(const response::StepResponse& r, adapter::DisplayAdapter& screen) {
  screen.setMode(adapter::VideoMode{kStepMode});
  Canvas c{screen};
  char gain[48];
  std::snprintf(gain, sizeof gain, "K = %.4g", r.gain);
  const std::string title = std::string(gain) + "   " + response::figuresText(r, "   ");
  c.text(std::max(0, (640 - static_cast<int>(title.size()) * kCellWidth) / 2), 2, title,
         kLabelColour);
  if (r.value.empty()) return;
  const Scale s = scaleFor(r);
  drawAxes(c, s);
  if (r.figures) drawFigures(c, s, r);
  drawCurve(c, s, r);
}

}  // namespace rl::stepview
