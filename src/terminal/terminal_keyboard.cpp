#include "terminal/terminal_keyboard.h"

#include <string_view>

#include "os/terminal_guard.h"

namespace rl::host {

Key TerminalKeyboard::readKey() {
  RawModeScope oneKeyMode(input_.fd());
  Key key = nextKey();
  // Reports that came with the key are dropped, so none is left in front
  // of the answers that follow.
  while (takeMouseReport() || takeAnswer()) {
  }
  return key;
}

// A complete mouse report at the front of the input is taken out and told.
bool TerminalKeyboard::takeMouseReport() {
  const MouseParse p = parseMouseReport(input_.buffered());
  if (p.state != MouseParse::State::Complete) return false;
  input_.consume(p.length);
  if (listener_ != nullptr) listener_->mouse(p.report);
  return true;
}

// A complete answer to one of the terminal's questions at the front of the
// input is taken out and told.
bool TerminalKeyboard::takeAnswer() {
  TerminalAnswers answers;
  const std::size_t length = takeAnswerAtFront(input_.buffered(), answers);
  if (length == 0) return false;
  input_.consume(length);
  if (answerListener_ != nullptr) answerListener_->answered(answers);
  return true;
}

// Decodes from the buffered bytes, reading more while they are only the start
// of a sequence; a sequence left unfinished for kEscapeWaitMs is resolved as
// it stands (a cut-off mouse report is dropped, never a key).
Key TerminalKeyboard::nextKey() {
  for (;;) {
    if (takeMouseReport() || takeAnswer()) continue;
    std::string_view pending = input_.buffered();
    bool havePending = !pending.empty();
    const bool partReport = parseMouseReport(pending).state == MouseParse::State::Incomplete;
    if (havePending && !partReport && !answerBegun(pending)) {
      DecodedKey decoded = decodeKey(pending, false);
      if (decoded.complete) return taken(decoded);
    }
    StdinInput::Arrival arrival = input_.awaitMore(havePending ? kEscapeWaitMs : -1);
    if (arrival == StdinInput::Arrival::kReady) continue;
    if (!havePending) return kEnterKey;  // end of input
    if (partReport) {
      input_.consume(input_.buffered().size());
      continue;
    }
    return taken(decodeKey(input_.buffered(), true));
  }
}

// Consumes a decoded key's bytes; a runaway sequence is dropped up to its
// end as its bytes come, or until they stop coming for kEscapeWaitMs.
Key TerminalKeyboard::taken(const DecodedKey& decoded) {
  input_.consume(decoded.length);
  bool runsOn = decoded.runsOn;
  while (runsOn) {
    if (input_.buffered().empty() && input_.awaitMore(kEscapeWaitMs) != StdinInput::Arrival::kReady)
      break;
    const RunawayEnd end = runawayEnd(input_.buffered());
    input_.consume(end.length);
    runsOn = !end.ended;
  }
  return decoded.key;
}

}  // namespace rl::host
