// The window of its own that shows the step response of the gain picked on
// the plot: a copy of the response's picture (an emulated screen), kept at
// the 4:3 shape the plot's window keeps, redrawn with each pick and hidden
// with the plot. Built only with SDL2; without it nothing is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "adapter/display_adapter.h"
#include "window/screen_rect.h"

#ifdef RL_HAVE_SDL2
#include "window/screen_window.h"

union SDL_Event;
#endif

namespace rl::host {

// Where the step window first opens on a desktop whose usable area is
// `usable`: 800x600 beside the plot's window (at x, y, w wide), narrower
// down to 400 wide to stay beside it; where even that does not fit, at the
// desktop's right edge, over the plot. Always 4:3, never left of the
// desktop.
ScreenRect stepWindowPlace(const ScreenRect& usable, int plotX, int plotY, int plotWidth);

class StepWindow {
 public:
  StepWindow() = default;
  ~StepWindow();
  StepWindow(const StepWindow&) = delete;
  StepWindow& operator=(const StepWindow&) = delete;

  // Copies the picture and shows it, opening the window the first time
  // beside the plot's window (at x, y, w wide) when the desktop has room.
  void show(const adapter::DisplayAdapter& picture, int plotX, int plotY, int plotWidth);
  void hide();
  // Destroys the window (before the window library stops).
  void close();
  bool visible() const { return visible_; }
#ifdef RL_HAVE_SDL2
  // Takes the window's own events: a redraw after an expose or a resize, a
  // close only hides it, and the pointer in it is not the pointer on the
  // plot. False for an event of another window.
  bool takes(const SDL_Event& e);
#endif

 private:
  bool open(int plotX, int plotY, int plotWidth);
  void draw();
  bool owns(std::uint32_t windowId) const;

  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> frame_;  // the picture as ARGB
  bool visible_ = false;
#ifdef RL_HAVE_SDL2
  ScreenWindow window_;
#endif
};

}  // namespace rl::host
