/*
 * Turns a pick, given in screen pixels, into window-pixel positions for one layout. One
 * whole-number scale taken from the picture's width sizes the strokes, the text and the gaps, so
 * they grow together. The box comes last: its size depends on the text and its place on the scaled
 * point. No state is kept between calls, so a moved or resized picture needs a new layout.
 */
#include "window/pick_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "adapter/font.h"

namespace rl::host {
namespace {

constexpr int kPadding = 4;    // font pixels between the box's edge and its text
constexpr int kDistance = 10;  // font pixels between the point and the box

// Floor rounds the same way on both sides of zero: at scale 1 a v of -0.5 gives origin - 1, where
// a bare cast would give origin, the same pixel as 0.5.
int toWindow(double v, int origin, int size, int screenSize) {
  return origin + static_cast<int>(std::floor(v * size / screenSize));
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Above right, below right, above left, below left of the point: the first
// that fits in the picture, else the one that leaves least of the box out.
ScreenRect placeBox(int w, int h, int px, int py, int gap, const ScreenRect& picture) {
  const std::array<ScreenRect, 4> sides = {{{px + gap, py - gap - h, w, h},
                                            {px + gap, py + gap, w, h},
                                            {px - gap - w, py - gap - h, w, h},
                                            {px - gap - w, py + gap, w, h}}};
  for (const ScreenRect& r : sides)
    if (inside(r, picture)) return r;
  // Sums the pixels lost past the four edges; a box 5 too far right and 3 too high scores 8.
  auto overhang = [&](const ScreenRect& r) {
    return std::max(0, picture.x - r.x) + std::max(0, r.x + r.w - picture.x - picture.w) +
           std::max(0, picture.y - r.y) + std::max(0, r.y + r.h - picture.y - picture.h);
  };
  // min_element returns the first of equals, so a tie falls to the earlier side in the list.
  return *std::min_element(sides.begin(), sides.end(),
                           [&](const auto& a, const auto& b) { return overhang(a) < overhang(b); });
}

}  // namespace

PickOverlay layoutPickOverlay(const PointerPick& pick, const ScreenRect& picture, int screenWidth,
                              int screenHeight, int cellHeight) {
  PickOverlay o;
  // Keeps zero out of the divisions in toWindow; the caller then gets an empty box and no rings.
  if (screenWidth < 1 || screenHeight < 1) return o;
  // Whole steps only: a picture 1280 wide gives 2, 1000 gives 1, and anything narrower than 640 is
  // held at 1.
  o.unit = std::max(1, picture.w / 640);
  o.crossX = toWindow(pick.x, picture.x, picture.w, screenWidth);
  o.crossY = toWindow(pick.y, picture.y, picture.h, screenHeight);
  o.crossArm = 6 * o.unit;
  o.ringRadius = 4 * o.unit;
  for (const auto& [x, y] : pick.poles)
    o.rings.emplace_back(toWindow(x, picture.x, picture.w, screenWidth),
                         toWindow(y, picture.y, picture.h, screenHeight));
  std::size_t longest = 0;
  for (const std::string& line : pick.lines) longest = std::max(longest, line.size());
  o.lineHeight = cellHeight * o.unit;
  // Counts one cell per byte, as addGlyphs draws them. With 8-pixel glyphs, 20 bytes at unit 2
  // need (160 + 8) * 2 = 336 pixels.
  const int w = (static_cast<int>(longest) * adapter::kGlyphWidth + 2 * kPadding) * o.unit;
  const int h = static_cast<int>(pick.lines.size()) * o.lineHeight + 2 * kPadding * o.unit;
  // With these constants 10 units always exceed the arm's 6 units plus 1; the max keeps the box
  // off the cross if either is changed.
  o.box = placeBox(w, h, o.crossX, o.crossY, std::max(kDistance * o.unit, o.crossArm + 1), picture);
  o.textX = o.box.x + kPadding * o.unit;
  o.textY = o.box.y + kPadding * o.unit;
  return o;
}

}  // namespace rl::host
