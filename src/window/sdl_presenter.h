// Shows the graphics screen in a window of its own (SDL2): a graphics mode
// opens the window titled "rootlocus" (or shows it again), at the screen's
// 4:3 shape, scaled with nearest neighbour (crisp pixels, a whole number of
// window pixels per screen column where it fits), letterboxed in a
// resizable window. The sweep's points appear as they are drawn: the
// window is refreshed at most kFramesPerSecond times a second, and window
// events (expose, resize, keys, close) are handled at the same pace and
// while the key wait polls. A return to text mode hides the window: the
// person goes on in the terminal, and a window that could not redraw while
// the dialogue waits for a line would only go stale.
//
// Keys pressed in the window are queued for the key wait (pollKey). Closing
// the window counts as the Escape key; the window then stays hidden until
// the next graphics mode after a text mode.
//
// With a pointer reader, moving the mouse over the picture puts the world
// point under it in the title ("rootlocus  σ + jω = ..."); a click, or a drag
// with the left button held, picks the locus there and draws the pick over
// the picture (never into the screen itself), with its read-out in the
// title, until the next pick or the return to text mode. Clicks are not keys.
//
// A display server that goes away under the window is told to the
// DisplayLost callback (see window_system.h).
//
// The window's parts live in units of their own: the window itself
// (screen_window.h), the screen's picture as its texture takes it
// (screen_frame.h), the pointer's pick and title (window_pick.h), the pick
// drawn over the picture (pick_paint.h), the keys (sdl_keys.h), the step
// response's window (step_window.h); this class wires them to the display
// and paces them.
//
// Built without SDL2, open() always fails and the window never exists.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "adapter/display_adapter.h"
#include "presenting/pointer_reader.h"
#include "seams/keyboard.h"
#include "window/window_system.h"

namespace rl::host {

using seams::Key;

class SdlPresenter : public adapter::DisplayObserver {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr unsigned kStride = 4;

  using DisplayLost = host::DisplayLost;

  // Starts the window system (startWindowSystem: a hidden window is created
  // and destroyed; the real window appears with the first graphics mode).
  // nullptr, with `error` saying why, when no window can be had.
  static std::unique_ptr<SdlPresenter> open(adapter::DisplayAdapter& display, std::string& error,
                                            DisplayLost lost = nullptr);
  ~SdlPresenter() override;
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  void modeChanged() override;
  void pixelsChanged() override;
  // Once per sweep point: window events and a redraw when a frame is due.
  void tick();
  // Redraws now and handles the window's events (before the key wait).
  void present();
  // Handles the window's pending events; the first key pressed in the
  // window and not yet taken, if any.
  std::optional<Key> pollKey();
  // Sleeps up to `ms` milliseconds or until a window event arrives.
  void waitForEvent(int ms);

  // Who answers the pointer's questions; null (the default) ignores the mouse.
  void setPointerReader(const PointerReader* reader);
  // The window's title now ("rootlocus" with no pointer read-out).
  std::string title() const;

  // The window is on the screen (a graphics mode, not closed by the user).
  bool showing() const;
  // The X11 window id, 0 when there is none (tests find the window by it).
  unsigned long nativeWindowId() const;

 private:
  struct Impl;
  explicit SdlPresenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rl::host
