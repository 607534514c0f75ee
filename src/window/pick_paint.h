// The pick drawn over the picture in the window, as the strokes that draw
// it: a white cross at the picked point, a cyan ring at each closed-loop
// pole of its gain, and the read-out in a black box outlined in white, its
// characters in the screen's own font, a square of window pixels for each
// pixel of a glyph. The strokes are plain values, made without a window;
// renderPickPaint draws them, in that order, with the window's renderer.
#pragma once

#include <vector>

#include "presenting/pointer_reader.h"
#include "window/pick_overlay.h"
#include "window/screen_rect.h"

#ifdef RL_HAVE_SDL2
struct SDL_Renderer;
#endif

namespace rl::host {

struct WindowDot {
  int x = 0;
  int y = 0;
  bool operator==(const WindowDot&) const = default;
};

struct WindowLine {
  WindowDot from;
  WindowDot to;
  bool operator==(const WindowLine&) const = default;
};

struct PickPaint {
  std::vector<WindowLine> cross;    // white: `unit` lines across and as many down
  std::vector<WindowDot> ringDots;  // cyan: 64 dots a ring, `unit` rings a pole
  ScreenRect box;                   // filled black, then outlined white
  std::vector<ScreenRect> glyphs;   // white: the read-out's set glyph pixels
};

// `picture` is where the screen of `screenWidth` x `screenHeight` pixels is
// shown in the window; the read-out's glyphs are the font's 8 x
// `cellHeight` ones (the picture's own cell height).
PickPaint pickPaintOf(const PointerPick& pick, const ScreenRect& picture, int screenWidth,
                      int screenHeight, int cellHeight);

#ifdef RL_HAVE_SDL2
void renderPickPaint(SDL_Renderer* renderer, const PickPaint& paint);
#endif

}  // namespace rl::host
