// Arbitrary standard input for a whole dialogue, run in-process over fakes.
// The input is cut to at most 200 lines of at most 200 bytes, so the run
// always meets the end of input, which ends it with the error stop; any
// RunEnd is a normal outcome.
//
// The dialogue runs in the process's scratch folder (entered once, emptied
// before every input), so listing and problem files land there. Names that
// could reach outside it are defused first: a line that begins with "/" and
// goes on is given a blank in front, and every ".." loses its second point.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/sweep_recorder.h"
#include "scratch_dir.h"
#include "support/dialogue_rig.h"
#include "targets.h"

namespace rl::fuzz {

namespace whole {

constexpr std::size_t kMaxLines = 200;
constexpr std::size_t kMaxLineBytes = 200;

void defuse(std::string& line) {
  for (std::size_t k = 1; k < line.size(); ++k)
    if (line[k] == '.' && line[k - 1] == '.') line[k] = '_';
  if (line.size() > 1 && line[0] == '/' && line[1] != ' ' && line[1] != '\t' && line[1] != '\r')
    line.insert(line.begin(), ' ');
}

std::string script(std::string_view input) {
  std::string out;
  for (std::size_t lines = 0; lines < kMaxLines && !input.empty(); ++lines) {
    std::size_t nl = input.find('\n');
    std::string line(input.substr(0, std::min(nl, kMaxLineBytes)));
    input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
    defuse(line);
    out += line;
    out += '\n';
  }
  return out;
}

void enterScratchDir() {
  static const bool entered = [] {
    if (::chdir(scratchDir().c_str()) != 0) std::abort();
    return true;
  }();
  (void)entered;
}

}  // namespace whole

int fuzzDialogue(const std::uint8_t* data, std::size_t size) {
  whole::enterScratchDir();
  const std::string script =
      whole::script(std::string_view(reinterpret_cast<const char*>(data), size));
  // As a script, and as typed by a person whose mistakes are asked again:
  // every question asked again reads a new line, so that run ends too.
  for (const bool askAgain : {false, true}) {
    emptyScratchDir();
    testing::DialogueRig rig(script, {}, false, askAgain);
    rig.runWhole();
  }
  return 0;
}

namespace whole {

// Takes what the dialogue records and looks at every number, so that a
// value that is not initialised shows under the sanitizers.
struct CheckingRecorder : dialogue::SweepRecorder {
  void sweptGain(int, int, float gain, std::span<const dialogue::PoleRow> poles) override {
    sum += gain;
    for (const auto& p : poles) sum += p.re + p.im + p.magnitude + p.angleDeg + p.damping;
  }
  void traced(int, const trace::Trace& t) override {
    for (const auto& b : t.branches)
      for (const auto& v : b) sum += static_cast<float>(v.gain + v.s.real() + v.s.imag());
  }
  float sum = 0.0f;
};

}  // namespace whole

int fuzzDialogueTraced(const std::uint8_t* data, std::size_t size) {
  whole::enterScratchDir();
  emptyScratchDir();
  whole::CheckingRecorder recorder;
  testing::DialogueRig rig(
      whole::script(std::string_view(reinterpret_cast<const char*>(data), size)), {}, true, false,
      testing::Console::Redirected, true, &recorder);
  rig.runWhole();
  return 0;
}

}  // namespace rl::fuzz
