#include "window/step_window.h"

#include <algorithm>

#include "window/sdl_presenter.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>
#endif

namespace rl::host {

#ifdef RL_HAVE_SDL2

StepWindow::~StepWindow() { close(); }

void StepWindow::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  visible_ = false;
}

bool StepWindow::open(int plotX, int plotY, int plotWidth) {
  if (window_) return true;
  // 800x600 beside the plot, narrower down to 400 wide to stay beside it;
  // where even that does not fit, at the desktop's right edge over it.
  SDL_Rect usable{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int room = usable.x + usable.w - (plotX + plotWidth);
  const int width = std::clamp(room, 400, 800);
  const int x = room >= 400 ? plotX + plotWidth : usable.x + usable.w - width;
  window_ = SDL_CreateWindow("rootlocus: step response", std::max(usable.x, x), plotY, width,
                             width * 3 / 4, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) return true;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

void StepWindow::show(const adapter::DisplayAdapter& picture, int plotX, int plotY,
                      int plotWidth) {
  if (!picture.graphics()) return hide();
  width_ = picture.width();
  height_ = picture.height();
  const auto palette = picture.rgbPalette();
  std::uint32_t argb[16] = {};
  for (std::size_t i = 0; i < palette.size() && i < 16; ++i)
    argb[i] = 0xff000000u | (std::uint32_t{palette[i].r} << 16) |
              (std::uint32_t{palette[i].g} << 8) | palette[i].b;
  const auto pixels = picture.pixels();
  frame_.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) frame_[i] = argb[pixels[i] & 15];
  if (!open(plotX, plotY, plotWidth)) return;
  if (!visible_) SDL_ShowWindow(window_);
  visible_ = true;
  draw();
}

void StepWindow::hide() {
  if (window_) SDL_HideWindow(window_);
  visible_ = false;
}

bool StepWindow::owns(std::uint32_t windowId) const {
  return window_ && SDL_GetWindowID(window_) == windowId;
}

void StepWindow::exposed() {
  if (visible_) draw();
}

void StepWindow::draw() {
  if (!renderer_ || width_ < 1 || height_ < 1) return;
  if (!texture_ || textureWidth_ != width_ || textureHeight_ != height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width_, height_);
    textureWidth_ = width_;
    textureHeight_ = height_;
    if (!texture_) return;
  }
  SDL_UpdateTexture(texture_, nullptr, frame_.data(), width_ * 4);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ww, &wh);
  const ScreenRect r = fitScreen(ww, wh, width_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

#else

StepWindow::~StepWindow() = default;
void StepWindow::close() {}
void StepWindow::show(const adapter::DisplayAdapter&, int, int, int) {}
void StepWindow::hide() {}
bool StepWindow::owns(std::uint32_t) const { return false; }
void StepWindow::exposed() {}

#endif

}  // namespace rl::host
