// Axes with major and minor ticks counted outward from the crossing point,
// their numeric labels, and the pen.
#include <algorithm>
#include <cmath>

#include "plot/plot_layer.h"

namespace rl::plot {
namespace {

// A tick loop ends when its position stops advancing in single precision or
// after this many ticks on one side, counted from the first that can be seen.
constexpr int kMaxTicks = 10000;

// Ticks whose pixel lies this many cells beyond the screen can still show
// a label on it.
constexpr int kLabelReachCells = 16;

// The world span that can show on the screen along one axis, ends in
// either order: the world positions of two pixel coordinates.
struct SeenSpan {
  double lo, hi;
};

SeenSpan seenSpan(double scale, double offset, int firstPixel, int lastPixel) {
  const double a = (firstPixel - offset) / scale;
  const double b = (lastPixel - offset) / scale;
  return {std::min(a, b), std::max(a, b)};
}

// Where a walk outward from the crossing point begins, and how many steps
// it may take.
struct WalkStart {
  float p;
  double steps;
};

// Ticks closer to the crossing point than `distance` cannot be seen. A walk
// that reaches them within its bound starts at the crossing point, so every
// tick falls on the pixel the accumulated sum has always given it; a walk
// that would not starts at the last unseen tick, computed. Either way the
// bound counts from the first tick that can be seen.
WalkStart walkStart(float origin, float step, double distance, int direction) {
  double unseen = std::ceil(distance / static_cast<double>(step)) - 1.0;
  if (!std::isfinite(unseen) || unseen < 0.0) unseen = 0.0;
  if (unseen <= kMaxTicks) return {origin, unseen + kMaxTicks};
  return {static_cast<float>(origin + direction * unseen * static_cast<double>(step)), kMaxTicks};
}

// Visits origin + step, origin + 2 step, ... up to hi, then origin - step,
// ... down to lo, each position accumulated in single precision.
template <class Visit>
void eachTick(float origin, float step, float lo, float hi, SeenSpan seen, Visit visit) {
  WalkStart up = walkStart(origin, step, seen.lo - static_cast<double>(origin), 1);
  float p = up.p;
  for (double n = 0; n < up.steps; ++n) {
    const float next = p + step;
    if (!(next > p)) break;
    p = next;
    if (p > hi) break;
    visit(p);
  }
  WalkStart down = walkStart(origin, step, static_cast<double>(origin) - seen.hi, -1);
  p = down.p;
  for (double n = 0; n < down.steps; ++n) {
    const float next = p - step;
    if (!(next < p)) break;
    p = next;
    if (p < lo) break;
    visit(p);
  }
}

// 10 to the power -(ndec + 1) in single precision.
float labelEpsilon(std::int16_t ndec) {
  const int power = std::clamp(ndec + 1, -60, 60);
  float ten = 1.0f;
  for (int i = 0; i < (power < 0 ? -power : power); ++i) ten *= 10.0f;
  return power < 0 ? ten : 1.0f / ten;
}

// The label value: p moved 2e away from zero, 0 when |p| < 2e. The push
// is a fifth of the last shown digit, which is the units digit when the
// label has no decimals, so negative decimals push no further than 0.
float nudged(float p, std::int16_t ndec) {
  const float twoE = 2.0f * labelEpsilon(std::max<std::int16_t>(ndec, 0));
  if (std::fabs(p) < twoE) return 0.0f;
  if (p > 0.0f) return p + twoE;
  if (p < 0.0f) return p - twoE;
  return p;
}

}  // namespace

void PlotLayer::label(float p, int x, int y, std::int16_t ndec, draw::World anchor) {
  float v = nudged(p, ndec);
  number(saturateTo16Bits(x), saturateTo16Bits(y), v, ndec, anchor, draw::Part::TickLabel);
}

void PlotLayer::drawXAxis(float xstart, float xend, float xtick, std::int16_t nminor,
                          AxisLabels labels, std::int16_t ndec) {
  const ModeRow row = currentRow();
  const int cw = row.cellWidth;
  const int ch = row.cellHeight;
  const std::int16_t ya = yOf(frame_.yOrigin);
  const std::int16_t xo = columnOf(frame_.xOrigin);
  const int s = xtick < 0.0f ? -1 : 1;
  const std::int16_t yMajor = saturateTo16Bits(ya + 4 * s);
  const std::int16_t yMinor = saturateTo16Bits(ya + 2 * s);
  int yl = static_cast<int>(std::trunc(ya - 1.5 * ch));
  if (yMajor < ya) yl = ya + ch / 2;
  auto labelX = [&](int c) { return ndec > 0 ? c - 6 * cw : c - 5 * cw; };
  const float step = std::fabs(xtick);

  const int reach = kLabelReachCells * cw;
  const SeenSpan seen = seenSpan(frame_.xScale, frame_.xOffset, -reach, row.width - 1 + reach);

  const float yw = frame_.yOrigin;
  line({{columnOf(xstart), ya}, draw::World{xstart, yw}},
       {{columnOf(xend), ya}, draw::World{xend, yw}}, kAxisColour, kSolidLine, draw::Part::Axis);
  const float lo = std::min(xstart, xend);
  const float hi = std::max(xstart, xend);
  if (labels == AxisLabels::TicksAndOrigin)
    label(frame_.xOrigin, labelX(xo), yl, ndec, {frame_.xOrigin, yw});
  if (step == 0.0f) return;
  const auto tick = [&](float p, std::int16_t end) {
    const std::int16_t c = columnOf(p);
    line({{c, ya}, draw::World{p, yw}}, {{c, end}, draw::World{p, yw}}, kAxisColour, kSolidLine,
         draw::Part::Tick);
    return c;
  };
  eachTick(frame_.xOrigin, step, lo, hi, seen, [&](float p) {
    const std::int16_t c = tick(p, yMajor);
    if (labels != AxisLabels::None) label(p, labelX(c), yl, ndec, {p, yw});
  });
  if (nminor < 1) return;
  const float minorStep = step / (static_cast<float>(nminor) + 1.0f);
  eachTick(frame_.xOrigin, minorStep, lo, hi, seen, [&](float p) { tick(p, yMinor); });
}

void PlotLayer::drawYAxis(float ystart, float yend, float ytick, std::int16_t nminor,
                          AxisLabels labels, std::int16_t ndec) {
  const ModeRow row = currentRow();
  const int cw = row.cellWidth;
  const int ch = row.cellHeight;
  const std::int16_t xa = columnOf(frame_.xOrigin);
  const std::int16_t yo = yOf(frame_.yOrigin);
  const int s = ytick < 0.0f ? -1 : 1;
  const std::int16_t xMajor = saturateTo16Bits(xa + 4 * s);
  const std::int16_t xMinor = saturateTo16Bits(xa + 2 * s);
  int xl = xa - ((ndec + 7) * cw + cw / 2);
  if (xMajor < xa) xl = xa + cw / 2;
  const float step = std::fabs(ytick);

  const int reach = kLabelReachCells * ch;
  const SeenSpan seen = seenSpan(frame_.yScale, frame_.yOffset, -reach, topPixelRow_ + reach);

  const float xw = frame_.xOrigin;
  line({{xa, yOf(ystart)}, draw::World{xw, ystart}}, {{xa, yOf(yend)}, draw::World{xw, yend}},
       kAxisColour, kSolidLine, draw::Part::Axis);
  const float lo = std::min(ystart, yend);
  const float hi = std::max(ystart, yend);
  if (step == 0.0f) return;
  if (labels == AxisLabels::TicksAndOrigin)
    label(frame_.yOrigin, xl, yo - ch / 2, ndec, {xw, frame_.yOrigin});
  const auto tick = [&](float p, std::int16_t end) {
    const std::int16_t r = yOf(p);
    line({{xa, r}, draw::World{xw, p}}, {{end, r}, draw::World{xw, p}}, kAxisColour, kSolidLine,
         draw::Part::Tick);
    return r;
  };
  eachTick(frame_.yOrigin, step, lo, hi, seen, [&](float p) {
    const std::int16_t r = tick(p, xMajor);
    if (labels != AxisLabels::None) label(p, xl, r - ch / 2, ndec, {xw, p});
  });
  if (nminor < 1) return;
  const float minorStep = step / (static_cast<float>(nminor) + 1.0f);
  eachTick(frame_.yOrigin, minorStep, lo, hi, seen, [&](float p) { tick(p, xMinor); });
}

void PlotLayer::setPen(std::int16_t style, std::int16_t colour, std::int16_t marker,
                       std::int16_t markerColour) {
  pen_ = {style, colour, marker, markerColour};
}

}  // namespace rl::plot
