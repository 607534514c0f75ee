// The key wait on an interactive terminal: one key, no echo, no Enter needed.
// The terminal is in one-key mode only while the wait lasts; the key bytes
// are taken from the same buffer as the console's lines, so whatever was
// typed ahead is neither lost nor reordered.
#pragma once

#include <cstdint>

#include "os/stdin_input.h"
#include "seams/keyboard.h"
#include "terminal/key_decoder.h"
#include "terminal/mouse_report.h"
#include "terminal/terminal_query.h"

namespace rl::host {

class TerminalKeyboard : public seams::Keyboard {
 public:
  // How long an ESC waits for the rest of an escape sequence before it
  // counts as the Escape key alone.
  static constexpr int kEscapeWaitMs = 50;

  explicit TerminalKeyboard(StdinInput& input) : input_(input) {}

  // Waits for one key and reports it as described in key_decoder.h. The end
  // of input counts as Enter.
  // Mouse reports (when the terminal sends them) are never keys: they go to
  // `listener` (or nowhere when it is null) and the wait goes on.
  Key readKey() override;
  void setMouseListener(MouseListener* listener) { listener_ = listener; }
  // Answers to the terminal's questions (terminal_query.h) are never keys
  // either: they go to `listener` (or nowhere) and the wait goes on.
  void setAnswerListener(AnswerListener* listener) { answerListener_ = listener; }

 private:
  Key nextKey();
  Key taken(const DecodedKey& decoded);
  bool takeMouseReport();
  bool takeAnswer();

  StdinInput& input_;
  MouseListener* listener_ = nullptr;
  AnswerListener* answerListener_ = nullptr;
};

}  // namespace rl::host
