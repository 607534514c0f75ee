/*
 * Owns one SDL window with its renderer and streaming texture, and puts finished frames on it. The
 * order of use is create, then fitTexture with the frame's size, then draw; show and hide only
 * change visibility. The texture is made on demand, so a change of screen size replaces it while
 * the window and renderer stay.
 */
#include "window/screen_window.h"

#ifdef RL_HAVE_SDL2

#include <SDL.h>

namespace rl::host {

bool ScreenWindow::create(const std::string& title, int x, int y, int width, int height) {
  if (window_) return true;
  window_ = SDL_CreateWindow(title.c_str(), x, y, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) return true;
  // Without a renderer the window is of no use, so it is removed too and a later create starts
  // afresh.
  destroy();
  return false;
}

// Goes from the dependent to its owner: the texture belongs to the renderer, the renderer to the
// window. Clearing the pointers makes a second call, such as the destructor's, do nothing.
void ScreenWindow::destroy() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

bool ScreenWindow::fitTexture(int width, int height) {
  if (!renderer_) return false;
  // The pointer is tested as well as the size, because a failed creation leaves the new size
  // recorded; the next call then tries again.
  if (texture_ && textureWidth_ == width && textureHeight_ == height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  textureWidth_ = width;
  textureHeight_ = height;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  return texture_ != nullptr;
}

void ScreenWindow::draw(const std::vector<std::uint32_t>& frame, const Over& over) {
  if (!texture_) return;
  // The pitch is in bytes, four to an ARGB word. The frame must hold textureWidth_ *
  // textureHeight_ words, since SDL reads that many.
  SDL_UpdateTexture(texture_, nullptr, frame.data(), textureWidth_ * 4);
  int ww = 0;
  int wh = 0;
  // Asks for the output's pixels, not the window's size, as the two can differ on high-density
  // displays.
  SDL_GetRendererOutputSize(renderer_, &ww, &wh);
  const ScreenRect r = fitScreen(ww, wh, textureWidth_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  if (over) over(renderer_, r);
  SDL_RenderPresent(renderer_);
}

WindowGeometry ScreenWindow::geometry() const {
  WindowGeometry g;
  if (!window_) return g;
  SDL_GetWindowSize(window_, &g.width, &g.height);
  SDL_GetRendererOutputSize(renderer_, &g.outputWidth, &g.outputHeight);
  g.screenWidth = textureWidth_;
  g.screenHeight = textureHeight_;
  return g;
}

void ScreenWindow::show() {
  if (window_) SDL_ShowWindow(window_);
}

void ScreenWindow::hide() {
  if (window_) SDL_HideWindow(window_);
}

void ScreenWindow::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool ScreenWindow::owns(std::uint32_t windowId) const {
  return window_ && SDL_GetWindowID(window_) == windowId;
}

}  // namespace rl::host

#endif
