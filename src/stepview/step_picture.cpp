#include "stepview/step_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "plot/display_canvas.h"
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
constexpr int kWidth = 640, kHeight = 350, kTopPixelRow = kHeight - 1;

enum class Dash { kSolid, kDashed, kDotted };

// Whether pixel k of a walk is lit: dashes of five pixels in eight, dots
// one pixel in four.
bool lit(Dash dash, std::int64_t k) {
  return dash == Dash::kSolid || (dash == Dash::kDashed && k % 8 < 5) ||
         (dash == Dash::kDotted && k % 4 == 0);
}

// The two strokes every part of the picture is drawn with, handed to the
// drawing description in the screen's pixels (y counted upward from the
// bottom row, as the description counts it).
struct Strokes {
  draw::Canvas& canvas;

  static draw::Place at(int x, int row) {
    return {{draw::saturateTo16Bits(x), draw::saturateTo16Bits(kTopPixelRow - row)}, {}};
  }
  void solid(int x0, int y0, int x1, int y1, int colour, draw::Part part) {
    canvas.line({at(x0, y0), at(x1, y1), static_cast<std::int16_t>(colour), 0, part});
  }
  // A dashed or dotted line goes as the solid runs of its lit pixels, so
  // that every back-end draws this picture's own patterns; the picture's
  // patterned lines are level or upright, whose runs walk the same pixels
  // as the whole line does.
  void line(int x0, int y0, int x1, int y1, int colour, Dash dash = Dash::kSolid,
            draw::Part part = draw::Part::Unnamed) {
    if (dash == Dash::kSolid) return solid(x0, y0, x1, y1, colour, part);
    bool open = false;
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    plot::walkLine(x0, y0, x1, y1, [&](int c, int r, std::int64_t k) {
      if (lit(dash, k)) {
        if (!open) fromX = c, fromY = r;
        open = true;
        toX = c, toY = r;
        return;
      }
      if (open) solid(fromX, fromY, toX, toY, colour, part);
      open = false;
    });
    if (open) solid(fromX, fromY, toX, toY, colour, part);
  }
  // Characters side by side, the first cell's top row at topRow.
  void text(int x, int topRow, std::string_view s, int colour,
            draw::Part part = draw::Part::Unnamed) {
    canvas.text({s, at(x, topRow + kCellHeight - 1), 0, static_cast<std::int16_t>(colour),
                 draw::TextKind::Plain, part});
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

void drawAxes(Strokes& c, const Scale& s) {
  c.line(kLeft, kTop, kLeft, kBottom, kAxisColour, Dash::kSolid, draw::Part::Axis);
  c.line(kLeft, kBottom, kRight, kBottom, kAxisColour, Dash::kSolid, draw::Part::Axis);
  const Ticks xt = ticksFor(s.t0, s.t1, 8);
  for (double t : xt.values) {
    const int x = s.x(t);
    c.line(x, kBottom, x, kBottom + 4, kAxisColour, Dash::kSolid, draw::Part::Tick);
    const std::string l = label(t, xt.step);
    c.text(x - static_cast<int>(l.size()) * kCellWidth / 2, kBottom + 7, l, kLabelColour,
           draw::Part::TickLabel);
  }
  const Ticks yt = ticksFor(s.y0, s.y1, 8);
  for (double y : yt.values) {
    const int row = s.row(y);
    c.line(kLeft - 4, row, kLeft, row, kAxisColour, Dash::kSolid, draw::Part::Tick);
    const std::string l = label(y, yt.step);
    c.text(kLeft - 6 - static_cast<int>(l.size()) * kCellWidth, row - kCellHeight / 2, l,
           kLabelColour, draw::Part::TickLabel);
  }
  if (s.y0 < 0.0) c.line(kLeft, s.row(0.0), kRight, s.row(0.0), kAxisColour, Dash::kDotted);
  c.text(kRight - 6 * kCellWidth, kBottom + 7 + kCellHeight + 4, "t (s)", kLabelColour);
  c.text(8, kTop - kCellHeight - 4, "y(t)", kLabelColour);
}

void drawCurve(Strokes& c, const Scale& s, const response::StepResponse& r) {
  for (std::size_t k = 1; k < r.value.size(); ++k) {
    c.line(s.x(r.time[k - 1]), s.row(r.value[k - 1]), s.x(r.time[k]), s.row(r.value[k]),
           kCurveColour);
  }
}

void drawFigures(Strokes& c, const Scale& s, const response::StepResponse& r) {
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

void drawStepResponse(const response::StepResponse& r, draw::Canvas& canvas) {
  canvas.picture({kStepMode, kWidth, kHeight, kCellWidth, kCellHeight, kTopPixelRow});
  Strokes c{canvas};
  char gain[48];
  std::snprintf(gain, sizeof gain, "K = %.4g", r.gain);
  const std::string title = std::string(gain) + "   " + response::figuresText(r, "   ");
  c.text(std::max(0, (kWidth - static_cast<int>(title.size()) * kCellWidth) / 2), 2, title,
         kLabelColour);
  if (r.value.empty()) return;
  const Scale s = scaleFor(r);
  drawAxes(c, s);
  if (r.figures) drawFigures(c, s, r);
  drawCurve(c, s, r);
}

void drawStepResponse(const response::StepResponse& r, adapter::DisplayAdapter& screen) {
  plot::DisplayCanvas canvas(screen);
  drawStepResponse(r, canvas);
}

}  // namespace rl::stepview
