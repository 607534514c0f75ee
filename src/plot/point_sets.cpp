// Point sets: markers (a centred character or a five-pixel plus) and the
// solid or dashed lines joining consecutive points.
#include <algorithm>
#include <cmath>

#include "plot/plot_layer.h"

namespace rl::plot {

std::int16_t PlotLayer::markerCode() const {
  const std::int16_t m = pen_.marker;
  return m >= 0 && m <= 126 ? m : draw::kPlus;
}

// The markers of a whole set go to the back-ends in batches, a call each.
void PlotLayer::markPoints(int count, std::span<const float> x, std::span<const float> y) {
  if (pen_.marker == kNoMarker) return;
  const draw::Markers batch{markerCode(), pen_.markerColour, part_, {}};
  std::size_t held = 0;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!mapPoint(x[k], y[k], batch_[held])) continue;
    if (++held < batch_.size()) continue;
    canvas_.markers({batch.code, batch.colour, batch.part, std::span(batch_.data(), held)});
    held = 0;
  }
  if (held > 0)
    canvas_.markers({batch.code, batch.colour, batch.part, std::span(batch_.data(), held)});
}

// In the batches markPoints hands over: as many mapped places a call.
void PlotLayer::markPlaces(std::span<const draw::Place> at) {
  if (pen_.marker == kNoMarker) return;
  const draw::Markers batch{markerCode(), pen_.markerColour, part_, {}};
  for (std::size_t i = 0; i < at.size(); i += batch_.size()) {
    const std::size_t n = std::min(batch_.size(), at.size() - i);
    canvas_.markers({batch.code, batch.colour, batch.part, at.subspan(i, n)});
  }
}

void PlotLayer::plotPoints(Join join, std::int16_t n, std::span<const float> x,
                           std::span<const float> y) {
  const int count =
      std::min<std::size_t>({static_cast<std::size_t>(std::max<int>(n, 0)), x.size(), y.size()});
  if (join == Join::MarkersOnly) return markPoints(count, x, y);
  const bool marked = pen_.marker != kNoMarker;
  const std::int16_t dash = pen_.style <= 1 ? kSolidLine : pen_.style;
  for (int i = 0; i < count; ++i) {
    draw::Place from;
    if (!mapPoint(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], from)) continue;
    if (marked) canvas_.markers({markerCode(), pen_.markerColour, part_, std::span(&from, 1)});
    if (i + 1 >= count) continue;
    draw::Place to;
    if (!mapPoint(x[static_cast<std::size_t>(i + 1)], y[static_cast<std::size_t>(i + 1)], to))
      continue;
    line(from, to, pen_.colour, dash, part_);
  }
}

}  // namespace rl::plot
