// A text I/O layer whose console reads the lines of a text and whose
// outputs are all captured.
#pragma once

#include <string_view>

#include "support/fakes.h"
#include "textio/textio.h"

namespace rl::fuzz {

struct ConsoleRig {
  explicit ConsoleRig(std::string_view text)
      : in(testing::ScriptedInput::fromText(text)), io({out, err, in, printer, aux, {}}) {}

  testing::StringOutput out, err, printer, aux;
  testing::ScriptedInput in;
  textio::TextIO io;
};

// Runs body; a RunEnd is a normal outcome. Returns true when body completed.
template <class F>
bool completes(F&& body) {
  try {
    body();
  } catch (const textio::RunEnd&) {
    return false;
  }
  return true;
}

}  // namespace rl::fuzz
