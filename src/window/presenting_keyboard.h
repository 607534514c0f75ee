// The key wait while the plot is shown in a window: a key pressed in the
// window counts, and so does a key typed in the terminal. The wait polls
// the window's events and the console input in turn, in short slices; a
// byte from the terminal is decoded by the wrapped keyboard as usual.
// While the window is not showing, the wrapped keyboard waits alone.
#pragma once

#include <cstdint>

#include "os/stdin_input.h"
#include "seams/keyboard.h"
#include "window/sdl_presenter.h"

namespace rl::host {

class PresentingKeyboard : public seams::Keyboard {
 public:
  static constexpr int kSliceMs = 10;

  // `input` is the console input the wrapped keyboard reads (may be null:
  // then only the window's keys count while it shows).
  PresentingKeyboard(seams::Keyboard& base, StdinInput* input, SdlPresenter& window)
      : base_(base), input_(input), window_(window) {}

  // A window key, or the window's close (Escape, kind 1 code 27), or
  // whatever the wrapped keyboard reads once a byte has come.
  Key readKey() override;

 private:
  seams::Keyboard& base_;
  StdinInput* input_;
  SdlPresenter& window_;
};

}  // namespace rl::host
