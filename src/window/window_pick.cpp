/*
 * Maps a window position to a screen pixel in two steps, window to renderer output and then output
 * to picture, and builds titles and clicks on that mapping. Both titleAt and clickAt go through
 * screenPointAt, so they agree on where the picture ends.
 */
#include "window/window_pick.h"

#include "window/screen_rect.h"

namespace rl::host {

std::optional<ScreenPoint> screenPointAt(const WindowGeometry& g, int wx, int wy) {
  if (g.width < 1 || g.height < 1 || g.screenWidth < 1 || g.screenHeight < 1) return std::nullopt;
  const double ox = static_cast<double>(wx) * g.outputWidth / g.width;
  const double oy = static_cast<double>(wy) * g.outputHeight / g.height;
  const ScreenRect r = fitScreen(g.outputWidth, g.outputHeight, g.screenWidth);
  ScreenPoint p;
  p.x = (ox - r.x) * g.screenWidth / r.w;
  p.y = (oy - r.y) * g.screenHeight / r.h;
  // A 640-wide screen shown 1280 pixels wide gives 2.0, so clickAt turns the reach of 12 window
  // pixels into 6 screen pixels and the snap of 5 into 2.5.
  p.windowPixelsPerPixel = static_cast<double>(r.w) / g.screenWidth;
  if (p.x < 0.0 || p.y < 0.0 || p.x >= g.screenWidth || p.y >= g.screenHeight) return std::nullopt;
  return p;
}

std::string titleWith(const std::string& readOut) {
  return readOut.empty() ? std::string(kWindowTitle) : std::string(kWindowTitle) + "  " + readOut;
}

std::string titleAt(const PointerReader& reader, const WindowGeometry& g, int wx, int wy) {
  const std::optional<ScreenPoint> p = screenPointAt(g, wx, wy);
  return titleWith(p ? reader.coordinates(p->x, p->y) : "");
}

std::optional<Click> clickAt(const PointerReader& reader, const WindowGeometry& g, int wx, int wy) {
  const std::optional<ScreenPoint> p = screenPointAt(g, wx, wy);
  if (!p) return std::nullopt;
  Click c;
  c.pick = reader.pick(p->x, p->y, kReachPixels / p->windowPixelsPerPixel,
                       kSnapPixels / p->windowPixelsPerPixel);
  // A pick's summary replaces the coordinates in the title.
  c.title = c.pick ? std::string(kWindowTitle) + "  " + c.pick->summary
                   : titleWith(reader.coordinates(p->x, p->y));
  return c;
}

}  // namespace rl::host
