// The key wait and the speaker tone, as the plot pass and the dialogue use
// them. Real implementations read the terminal (or a window); tests use the
// fakes in tests/support/fakes.h.
#pragma once

#include <cstdint>

namespace rl::seams {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key, not echoed. kind 1: an ordinary character, code is its
  // value; kind 0: an extended key, code is its PC scan code (F1 = 59 ...).
  virtual void readKey(std::int16_t& kind, std::int16_t& code) = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A short tone of about 896 Hz for about a tenth of a second; returns when
  // it has ended.
  virtual void beep() = 0;
};

}  // namespace rl::seams
