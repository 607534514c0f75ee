#include "window/presenting_keyboard.h"

#include <optional>

#include "os/terminal_guard.h"

namespace rl::host {

Key PresentingKeyboard::readKey() {
  if (!window_.showing()) return base_.readKey();
  // One-key mode for the whole wait, so a key typed in the terminal arrives
  // without Enter.
  std::optional<RawModeScope> raw;
  if (input_ && input_->isTerminal()) raw.emplace(input_->fd());
  for (;;) {
    if (std::optional<Key> key = window_.pollKey()) return *key;
    if (!window_.showing()) break;
    if (!input_) {
      window_.waitForEvent(kSliceMs);
      continue;
    }
    if (input_->waitForByte(kSliceMs) != StdinInput::Arrival::kTimedOut) break;
  }
  return base_.readKey();
}

}  // namespace rl::host
