/*
 * Places, opens and feeds a second window from a picture handed over by the caller. A call to show
 * copies the picture's size and pixels into members first, then opens the window if there is none
 * and draws from that copy, so a later expose or resize event can redraw without the picture. The
 * visible flag gates those event redraws.
 */
#include "window/step_window.h"

#include <algorithm>

#include "window/screen_frame.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>
#endif

namespace rl::host {

// On a desktop 1920 wide at x 0, a plot ending at 1060 leaves 860, so the window is 800x600 at
// 1060. A plot ending at 1360 leaves 560, giving 560x420 there. One ending at 1620 leaves 300,
// giving 400x300 at 1520.
ScreenRect stepWindowPlace(const ScreenRect& usable, int plotX, int plotY, int plotWidth) {
  const int room = usable.x + usable.w - (plotX + plotWidth);
  const int width = std::clamp(room, 400, 800);
  const int x = room >= 400 ? plotX + plotWidth : usable.x + usable.w - width;
  return {std::max(usable.x, x), plotY, width, width * 3 / 4};
}

#ifdef RL_HAVE_SDL2

StepWindow::~StepWindow() {
  close();
}

void StepWindow::close() {
  window_.destroy();
  visible_ = false;
}

bool StepWindow::open(int plotX, int plotY, int plotWidth) {
  if (window_.exists()) return true;
  SDL_Rect usable{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(0, &usable);
  const ScreenRect r =
      stepWindowPlace({usable.x, usable.y, usable.w, usable.h}, plotX, plotY, plotWidth);
  return window_.create("rootlocus: step response", r.x, r.y, r.w, r.h);
}

void StepWindow::show(const adapter::DisplayAdapter& picture, int plotX, int plotY, int plotWidth) {
  if (!picture.graphics()) return hide();
  width_ = picture.width();
  height_ = picture.height();
  argbFrameOf(picture, frame_);
  if (!open(plotX, plotY, plotWidth)) return;
  if (!visible_) window_.show();
  visible_ = true;
  draw();
}

void StepWindow::hide() {
  window_.hide();
  visible_ = false;
}

bool StepWindow::owns(std::uint32_t windowId) const {
  return window_.owns(windowId);
}

bool StepWindow::takes(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT && owns(e.window.windowID)) {
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) hide();
    if ((e.window.event == SDL_WINDOWEVENT_EXPOSED ||
         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
        visible_)
      draw();
    // Claimed even while hidden, so the window's events are not taken for the plot's.
    return true;
  }
  return (e.type == SDL_MOUSEMOTION && owns(e.motion.windowID)) ||
         (e.type == SDL_MOUSEBUTTONDOWN && owns(e.button.windowID));
}

void StepWindow::draw() {
  if (!window_.exists() || width_ < 1 || height_ < 1) return;
  if (window_.fitTexture(width_, height_)) window_.draw(frame_);
}

#else

StepWindow::~StepWindow() = default;
void StepWindow::close() {}
void StepWindow::show(const adapter::DisplayAdapter&, int, int, int) {}
void StepWindow::hide() {}

#endif

}  // namespace rl::host
