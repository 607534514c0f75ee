// One window of the program's that shows an emulated screen's picture
// (SDL2): the window, its renderer and the texture the picture is copied
// into, made and destroyed together. The picture is scaled with nearest
// neighbour into the largest 4:3 rectangle that fits the window (see
// fitScreen) on black; whoever owns the window may draw over it before it
// is shown. The plot's window and the step response's window are each one.
//
// Built only with SDL2.
#pragma once

#ifdef RL_HAVE_SDL2

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "window/screen_rect.h"
#include "window/window_pick.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rl::host {

class ScreenWindow {
 public:
  ScreenWindow() = default;
  ~ScreenWindow() { destroy(); }
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Creates the window hidden and resizable, at (x, y), width x height,
  // with a renderer (the software one where no other can be had). True
  // when the window exists, also when it already did.
  bool create(const std::string& title, int x, int y, int width, int height);
  // Destroys the texture, the renderer and the window.
  void destroy();
  bool exists() const { return window_ != nullptr; }

  // A texture of width x height pixels, made afresh when the size changed.
  bool fitTexture(int width, int height);
  int textureWidth() const { return textureWidth_; }
  int textureHeight() const { return textureHeight_; }

  // Copies `frame` (ARGB, the texture's size) into the texture, draws it on
  // black, hands the renderer and where the picture went to `over` (may be
  // empty) and shows the result. Needs a texture (fitTexture).
  using Over = std::function<void(SDL_Renderer*, const ScreenRect& picture)>;
  void draw(const std::vector<std::uint32_t>& frame, const Over& over = {});

  // The sizes a mouse position is read with (the window's, its output's,
  // the texture's).
  WindowGeometry geometry() const;

  void show();
  void hide();
  void setTitle(const std::string& title);
  // Whether a window event names this window.
  bool owns(std::uint32_t windowId) const;
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
};

}  // namespace rl::host

#endif
