#include "platform/terminal_keyboard.h"

#include <string_view>

#include "platform/terminal_guard.h"

namespace rl::platform {

void TerminalKeyboard::readkey(std::int16_t& kind, std::int16_t& code) {
  RawModeScope oneKeyMode(input_.fd());
  Key key = nextKey();
  kind = key.kind;
  code = key.code;
}

// Decodes from the buffered bytes, reading more while they are only the start
// of a sequence; a sequence left unfinished for kEscapeWaitMs is resolved as
// it stands.
Key TerminalKeyboard::nextKey() {
  for (;;) {
    std::string_view pending = input_.buffered();
    bool havePending = !pending.empty();
    if (havePending) {
      DecodedKey decoded = decodeKey(pending, false);
      if (decoded.complete) {
        input_.consume(decoded.length);
        return decoded.key;
      }
    }
    StdinInput::Arrival arrival = input_.awaitMore(havePending ? kEscapeWaitMs : -1);
    if (arrival == StdinInput::Arrival::kReady) continue;
    if (!havePending) return kEnterKey;  // end of input
    DecodedKey decoded = decodeKey(input_.buffered(), true);
    input_.consume(decoded.length);
    return decoded.key;
  }
}

}  // namespace rl::platform
