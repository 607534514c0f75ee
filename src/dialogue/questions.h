// How the dialogue asks a question: the prompt or message that introduces
// it, the read of its answer, and what a read that fails means.
//
// In a strict run (input that is not a terminal, or --strict) a question is
// its statements and nothing more: any failure is the text I/O layer's
// error stop. When a person types the answers, a failure caused by the
// answer (a mistyped number, a line too long, a file that cannot be opened
// or used for the job) is reported on the console by the layer, the run
// state goes back to what it was before the question, and the question is
// asked again from its prompt; the answer is read from a new line. The end
// of the console's input, and a failure that no answer caused (a full disk,
// a printer that refuses), still end the run.
#pragma once

#include <functional>
#include <optional>

#include "dialogue/run_state.h"
#include "textio/textio.h"

namespace rl::dialogue {

// Whether a failed statement was caused by an answer: by what was typed,
// or by the file a typed name reaches.
bool causedByAnswer(const textio::FailedStatement& failure);

class Questions {
 public:
  using Step = std::function<void()>;

  // askAgain: a failure caused by the answer asks the question again.
  Questions(textio::TextIO& io, RunState& state, bool askAgain)
      : io_(io), st_(state), askAgain_(askAgain) {}

  bool asksAgain() const { return askAgain_; }

  // `introduce` writes the prompt or message; `answer` reads the answer
  // (all of it, when it is read in several statements).
  void ask(const Step& introduce, const Step& answer);
  // Reads an answer again after one the step did not accept; the prompt is
  // written again only when this read fails.
  void readAgain(const Step& introduce, const Step& answer);
  // A question whose answer names a file that `job` opens on `unit` and
  // uses; after a failure the unit is closed before the name is asked again.
  void askForFile(textio::Unit unit, const Step& introduce, const Step& job);

 private:
  void run(bool introduced, const Step& introduce, const Step& answer,
           std::optional<textio::Unit> fileUnit);

  textio::TextIO& io_;
  RunState& st_;
  bool askAgain_;
};

}  // namespace rl::dialogue
