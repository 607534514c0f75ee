// A whole dialogue in-process: scripted console input, captured console,
// error, printer and auxiliary output, an emulated display, keys taken from
// the script's lines as the program takes them from redirected input, and a
// fake speaker. Tests drive one step or the whole run and look at the bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/display_adapter.h"
#include "dialogue/console_frame_reporter.h"
#include "dialogue/dialogue.h"
#include "draw/fanout.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"
#include "seams/line_keyboard.h"
#include "support/dialogue_probe.h"
#include "support/fakes.h"
#include "textio/textio.h"

namespace rl::testing {

struct DialogueRig {
  // askAgain: the answers are typed by a person, so a mistake is asked again.
  // console: whether standard input and output stand for the terminal.
  explicit DialogueRig(std::string_view script, std::vector<std::string> nameWords = {},
                       bool sketch = false, bool askAgain = false,
                       Console console = Console::Redirected, bool branches = false,
                       dialogue::SweepRecorder* recorder = nullptr)
      : in(ScriptedInput::fromText(script)),
        io(devices(console, std::move(nameWords))),
        reporter(io),
        plot(canvas, reporter),
        keyboard(in),
        dialogue({io, plot, keyboard, speaker, nullptr, sketch, askAgain, 1, branches, recorder}) {
    canvas.add(&screen);
  }

  // Runs body; returns the exit status the run ended with, or -1 when body
  // returned without ending the run.
  int run(const std::function<void()>& body) {
    try {
      body();
    } catch (const textio::RunEnd& end) {
      return end.exitStatus;
    }
    return -1;
  }
  int runWhole() {
    return run([this] { dialogue.runDialogue(); });
  }
  dialogue::RunState& state() { return DialogueProbe::state(dialogue); }

  StringOutput out, err, printer, aux;
  ScriptedInput in;
  textio::TextIO io;
  dialogue::ConsoleFrameReporter reporter;
  adapter::DisplayAdapter display;
  plot::DisplayCanvas screen{display};
  // The emulated display first; a test may add back-ends of its own.
  draw::Fanout canvas;
  plot::PlotLayer plot;
  seams::LineKeyboard keyboard;
  FakeSpeaker speaker;
  dialogue::Dialogue dialogue;

 private:
  textio::Devices devices(Console console, std::vector<std::string> nameWords) {
    out.terminal = in.terminal = console == Console::Terminal;
    return {out, err, in, printer, aux, std::move(nameWords)};
  }
};

}  // namespace rl::testing
