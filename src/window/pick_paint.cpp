/*
 * Builds the pick's strokes as plain lists from the layout, then draws such lists with SDL.
 * pickPaintOf asks layoutPickOverlay for the positions and expands them: strokes are thickened by
 * repeating them, and text becomes small squares. renderPickPaint computes no positions of its
 * own, so what is drawn can be checked by comparing the lists, without a renderer.
 */
#include "window/pick_paint.h"

#include <cmath>

#include "adapter/font.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>
#endif

namespace rl::host {
namespace {

constexpr int kRingDots = 64;

// Steps round the circle in 64 equal angles and rounds each dot to the nearest pixel. At radius 4,
// dot 8 lies at 45 degrees: 2.83 rounds to 3, so it lands at (cx + 3, cy + 3). Small radii put
// several dots on one pixel, which is harmless for an opaque colour.
void addRing(std::vector<WindowDot>& dots, int cx, int cy, int radius) {
  for (int i = 0; i < kRingDots; ++i) {
    const double a = i * 6.283185307179586 / kRingDots;
    dots.push_back({cx + static_cast<int>(std::lround(radius * std::cos(a))),
                    cy + static_cast<int>(std::lround(radius * std::sin(a)))});
  }
}

// One square of `unit` window pixels for each pixel the line's glyphs set;
// the line's first cell has its top-left corner at (x, y).
void addGlyphs(std::vector<ScreenRect>& squares, const std::string& line, int x, int y, int unit,
               int cellHeight) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int left = x + static_cast<int>(i) * adapter::kGlyphWidth * unit;
    // The cast keeps bytes from 128 up positive where char is signed.
    adapter::eachSetPixel(adapter::glyphFor(static_cast<unsigned char>(line[i]), cellHeight),
                          [&](int column, int row) {
                            squares.push_back({left + column * unit, y + row * unit, unit, unit});
                          });
  }
}

}  // namespace

PickPaint pickPaintOf(const PointerPick& pick, const ScreenRect& picture, int screenWidth,
                      int screenHeight, int cellHeight) {
  const PickOverlay o = layoutPickOverlay(pick, picture, screenWidth, screenHeight, cellHeight);
  PickPaint p;
  // Thickness grows right and down from the point: at unit 2 the lines cover offsets 0 and 1.
  for (int t = 0; t < o.unit; ++t) {
    p.cross.push_back(
        {{o.crossX - o.crossArm, o.crossY + t}, {o.crossX + o.crossArm, o.crossY + t}});
    p.cross.push_back(
        {{o.crossX + t, o.crossY - o.crossArm}, {o.crossX + t, o.crossY + o.crossArm}});
  }
  // Concentric rings make the stroke: at unit 2 the radius is 8, so rings of 8 and 9 are laid
  // down.
  for (const auto& [x, y] : o.rings)
    for (int t = 0; t < o.unit; ++t) addRing(p.ringDots, x, y, o.ringRadius + t);
  p.box = o.box;
  for (std::size_t i = 0; i < pick.lines.size(); ++i)
    addGlyphs(p.glyphs, pick.lines[i], o.textX, o.textY + static_cast<int>(i) * o.lineHeight,
              o.unit, cellHeight);
  return p;
}

#ifdef RL_HAVE_SDL2

void renderPickPaint(SDL_Renderer* renderer, const PickPaint& paint) {
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  for (const WindowLine& l : paint.cross)
    SDL_RenderDrawLine(renderer, l.from.x, l.from.y, l.to.x, l.to.y);
  SDL_SetRenderDrawColor(renderer, 0, 255, 255, 255);
  std::vector<SDL_Point> dots;
  dots.reserve(paint.ringDots.size());
  for (const WindowDot& d : paint.ringDots) dots.push_back({d.x, d.y});
  // The dots go out in one call, skipped when the pick has no poles.
  if (!dots.empty()) SDL_RenderDrawPoints(renderer, dots.data(), static_cast<int>(dots.size()));
  const SDL_Rect box{paint.box.x, paint.box.y, paint.box.w, paint.box.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // Filled after the cross and rings, so that a ring reaching under the box cannot show through
  // the text.
  SDL_RenderFillRect(renderer, &box);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderDrawRect(renderer, &box);
  for (const ScreenRect& g : paint.glyphs) {
    const SDL_Rect square{g.x, g.y, g.w, g.h};
    SDL_RenderFillRect(renderer, &square);
  }
}

#endif

}  // namespace rl::host
