// Point sets: markers (a centred character or a five-pixel plus) and the
// solid or dashed lines joining consecutive points.
#include <algorithm>
#include <array>
#include <cmath>

#include "plot/plot_layer.h"

namespace rl::plot {

// A point whose mapped position is not a number (a NaN coordinate, or an
// infinity times a zero scale) has no pixel: it is skipped.
bool PlotLayer::mapPoint(float x, float y, std::int16_t& c, std::int16_t& r) const {
  const double u = static_cast<double>(x) * frame_.xScale + static_cast<double>(frame_.xOffset);
  const double v = static_cast<double>(y) * frame_.yScale + static_cast<double>(frame_.yOffset);
  if (std::isnan(u) || std::isnan(v)) return false;
  c = columnOf(x);
  r = yOf(y);
  return true;
}

void PlotLayer::marker(int c, int r) {
  const std::int16_t m = pen_.marker;
  if (m == kNoMarker) return;
  const ModeRow row = currentRow();
  if (m >= 0 && m <= 126) {
    const char glyph = static_cast<char>(m);
    drawText(1, std::string_view(&glyph, 1), pen_.markerColour,
             saturateTo16Bits(c - row.cellWidth / 2), saturateTo16Bits(r - row.cellHeight / 2), 0);
    return;
  }
  const std::int16_t colour = pen_.markerColour;
  if (tap_ != nullptr) tap_->dot({c, r, colour, true});
  dot(c, r, colour);
  dot(std::max(c - 1, 0), r, colour);
  dot(c, std::max(r - 1, 0), colour);
  dot(std::min(c + 1, row.width - 1), r, colour);
  dot(c, std::min<int>(r + 1, row.height), colour);
}

// Markers that are characters, on a screen whose glyphs are painted
// straight to their cells (see drawText), go without a drawText call each:
// every glyph is painted at its place and the scratch cell cleared once
// after the last. Each drawText call would end by clearing the scratch
// cell, and clearing it touches no pixel outside it, so the pixels, the
// cursor, the dirty rectangle and the change count come out as a call per
// marker leaves them, at a third of the painting. False when the markers
// are not of that kind.
bool PlotLayer::markWithCharacters(int count, std::span<const float> x,
                                   std::span<const float> y) {
  const std::int16_t m = pen_.marker;
  if (m < 0 || m > 126) return false;
  const ModeRow row = currentRow();
  if (!directGlyphs(row)) return false;
  const auto glyph = static_cast<unsigned char>(m);
  std::array<adapter::DisplayAdapter::CellCorner, 128> corners;
  std::size_t held = 0;
  int drawn = 0;
  for (int i = 0; i < count; ++i) {
    std::int16_t c = 0;
    std::int16_t r = 0;
    if (!mapPoint(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], c, r)) continue;
    const std::int16_t left = saturateTo16Bits(c - row.cellWidth / 2);
    const std::int16_t bottom = saturateTo16Bits(r - row.cellHeight / 2);
    corners[held++] = {left, topPixelRow_ - bottom - (row.cellHeight - 1)};
    if (tap_ != nullptr) tap_->character({left, bottom, glyph, pen_.markerColour});
    ++drawn;
    if (held == corners.size()) {
      display_.drawCharacters(std::span(corners.data(), held), glyph, pen_.markerColour);
      held = 0;
    }
  }
  if (held > 0) display_.drawCharacters(std::span(corners.data(), held), glyph, pen_.markerColour);
  if (drawn == 0) return true;
  setCursor(scratchColumn(), 24);
  display_.writeCharacterRepeated(' ', 0, 3 * drawn);
  return true;
}

void PlotLayer::plotPoints(Join join, std::int16_t n, std::span<const float> x,
                           std::span<const float> y) {
  const int count =
      std::min<std::size_t>({static_cast<std::size_t>(std::max<int>(n, 0)), x.size(), y.size()});
  if (join == Join::MarkersOnly && markWithCharacters(count, x, y)) return;
  for (int i = 0; i < count; ++i) {
    std::int16_t c = 0;
    std::int16_t r = 0;
    if (!mapPoint(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], c, r)) continue;
    marker(c, r);
    if (join == Join::MarkersOnly || i + 1 >= count) continue;
    std::int16_t c2 = 0;
    std::int16_t r2 = 0;
    if (!mapPoint(x[static_cast<std::size_t>(i + 1)], y[static_cast<std::size_t>(i + 1)], c2, r2))
      continue;
    if (pen_.style <= 1) {
      drawLine(c, r, c2, r2, pen_.colour);
    } else {
      drawDashedLine(pen_.style, c, r, c2, r2, pen_.colour);
    }
  }
}

}  // namespace rl::plot
