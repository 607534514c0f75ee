#include "window/presenting_keyboard.h"

#include <optional>

#include "os/terminal_guard.h"

namespace rl::host {

void PresentingKeyboard::readKey(std::int16_t& kind, std::int16_t& code) {
  if (!window_.showing()) {
    base_.readKey(kind, code);
    return;
  }
  // One-key mode for the whole wait, so a key typed in the terminal arrives
  // without Enter.
  std::optional<RawModeScope> raw;
  if (input_ && input_->isTerminal()) raw.emplace(input_->fd());
  for (;;) {
    if (std::optional<Key> key = window_.pollKey()) {
      kind = key->kind;
      code = key->code;
      return;
    }
    if (!window_.showing()) break;
    if (!input_) {
      window_.waitForEvent(kSliceMs);
      continue;
    }
    if (input_->waitForByte(kSliceMs) != StdinInput::Arrival::kTimedOut) break;
  }
  base_.readKey(kind, code);
}

}  // namespace rl::host
