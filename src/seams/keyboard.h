// The key wait and the speaker tone, as the plot pass and the dialogue use
// them. Real implementations read the terminal (or a window); tests use the
// fakes in tests/support/fakes.h.
#pragma once

#include <cstdint>

namespace rl::seams {

// One key press. kind 1: an ordinary character, code is its value; kind 0:
// an extended key, code is its PC scan code (F1 = 59 ...).
struct Key {
  std::int16_t kind = 1;
  std::int16_t code = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// The PC scan codes of the extended keys.
namespace scan {
inline constexpr std::int16_t kF1 = 59;  // F2..F10 follow: 60..68
inline constexpr std::int16_t kF11 = 133;
inline constexpr std::int16_t kF12 = 134;
inline constexpr std::int16_t kHome = 71;
inline constexpr std::int16_t kUp = 72;
inline constexpr std::int16_t kPgUp = 73;
inline constexpr std::int16_t kLeft = 75;
inline constexpr std::int16_t kRight = 77;
inline constexpr std::int16_t kEnd = 79;
inline constexpr std::int16_t kDown = 80;
inline constexpr std::int16_t kPgDn = 81;
inline constexpr std::int16_t kIns = 82;
inline constexpr std::int16_t kDel = 83;
}  // namespace scan

inline constexpr Key kEnterKey{1, 13};
inline constexpr Key kEscapeKey{1, 27};
inline constexpr Key kUnknownKey{0, 0};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key, not echoed.
  virtual Key readKey() = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A short tone of about 896 Hz for about a tenth of a second; returns when
  // it has ended.
  virtual void beep() = 0;
};

}  // namespace rl::seams
