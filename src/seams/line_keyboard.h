// The key wait when the console is not a terminal (input from a script or a
// pipe): each key is one input line.
#pragma once

#include <cstdint>

#include "seams/keyboard.h"
#include "seams/streams.h"

namespace rl::seams {

class LineKeyboard : public Keyboard {
 public:
  explicit LineKeyboard(ConsoleInput& input) : input_(input) {}

  // Takes the next line: its first character is the key (kind 1, the byte
  // value 0..255) and the rest of the line is dropped. An empty line, and the
  // end of input, are Enter (kind 1, code 13).
  Key readKey() override;

 private:
  ConsoleInput& input_;
};

}  // namespace rl::seams
