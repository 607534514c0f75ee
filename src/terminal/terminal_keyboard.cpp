#include "terminal/terminal_keyboard.h"

#include <string_view>

#include "os/terminal_guard.h"

namespace rl::host {

void TerminalKeyboard::readKey(std::int16_t& kind, std::int16_t& code) {
  RawModeScope oneKeyMode(input_.fd());
  Key key = nextKey();
  // Reports that came with the key are dropped, so none is left in front
  // of the answers that follow.
  while (takeMouseReport()) {
  }
  kind = key.kind;
  code = key.code;
}

// A complete mouse report at the front of the input is taken out and told.
bool TerminalKeyboard::takeMouseReport() {
  const MouseParse p = parseMouseReport(input_.buffered());
  if (p.state != MouseParse::State::Complete) return false;
  input_.consume(p.length);
  if (listener_ != nullptr) listener_->mouse(p.report);
  return true;
}

// Decodes from the buffered bytes, reading more while they are only the start
// of a sequence; a sequence left unfinished for kEscapeWaitMs is resolved as
// it stands (a cut-off mouse report is dropped, never a key).
Key TerminalKeyboard::nextKey() {
  for (;;) {
    if (takeMouseReport()) continue;
    std::string_view pending = input_.buffered();
    bool havePending = !pending.empty();
    const bool partReport = parseMouseReport(pending).state == MouseParse::State::Incomplete;
    if (havePending && !partReport) {
      DecodedKey decoded = decodeKey(pending, false);
      if (decoded.complete) {
        input_.consume(decoded.length);
        return decoded.key;
      }
    }
    StdinInput::Arrival arrival = input_.awaitMore(havePending ? kEscapeWaitMs : -1);
    if (arrival == StdinInput::Arrival::kReady) continue;
    if (!havePending) return kEnterKey;  // end of input
    if (partReport) {
      input_.consume(input_.buffered().size());
      continue;
    }
    DecodedKey decoded = decodeKey(input_.buffered(), true);
    input_.consume(decoded.length);
    return decoded.key;
  }
}

}  // namespace rl::host
