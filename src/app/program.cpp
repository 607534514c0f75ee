#include "app/program.h"

#include <unistd.h>

#include <exception>
#include <optional>
#include <string>

#include "app/pass_observers.h"
#include "app/snapshots.h"
#include "dialogue/console_frame_reporter.h"
#include "dialogue/dialogue.h"
#include "platform/device_sink.h"
#include "platform/display_adapter.h"
#include "platform/fd_output.h"
#include "platform/line_keyboard.h"
#include "platform/stdin_input.h"
#include "platform/terminal_guard.h"
#include "platform/terminal_keyboard.h"
#include "platform/tty_speaker.h"
#include "plot/plot_layer.h"
#include "textio/textio.h"

namespace rl::app {
namespace {

// The key wait: one key without Enter on a terminal; otherwise one line per
// key from the same buffered input as the answers, so a script can mix
// answers and keys line by line.
struct KeyboardChoice {
  std::optional<platform::TerminalKeyboard> terminal;
  std::optional<platform::LineKeyboard> lines;
  platform::Keyboard& get() {
    if (terminal) return *terminal;
    return *lines;
  }
};

// Writes the report without going through any stream object that might be
// the reason for the failure.
void reportInternalError(const char* what) {
  std::string text = "rootlocus: internal error: ";
  text += what;
  text += "\n";
  try {
    platform::writeAll(2, text, "standard error");
  } catch (...) {
  }
}

int runWired(const Options& options, platform::StdinInput& stdinInput) {
  platform::FdOutput out(1);
  platform::FdOutput err(2);
  platform::DeviceSink printer(options.printer ? *options.printer
                                               : platform::defaultPrinterDestination());
  platform::DeviceSink aux(options.aux ? *options.aux : platform::defaultAuxDestination());
  textio::TextIO io({out, err, stdinInput, printer, aux, options.nameWords});

  platform::DisplayAdapter display;
  dialogue::ConsoleFrameReporter reporter(io);
  plot::PlotLayer plot(display, reporter);

  KeyboardChoice keys;
  if (stdinInput.isTerminal())
    keys.terminal.emplace(stdinInput);
  else
    keys.lines.emplace(stdinInput);
  platform::TtySpeaker speaker;

  dialogue::Services services{io, plot, keys.get(), speaker, nullptr, options.sketch};

  // ---- Presenters and snapshots plug in here. ----
  // The PNG snapshot observer (options.pngPattern, options.pngNative) goes
  // into services.passObserver, and the live presenters chosen by
  // options.display (window, terminal picture, none) watch `display`. Both
  // must live until the dialogue below has ended.

  const bool liveView = false;
  auto snapshots = snapshotsFor(options, liveView, display, err);
  PassObservers observers;
  observers.add(snapshots.get());
  services.passObserver = &observers;

  dialogue::Dialogue dialogue(services);
  try {
    dialogue.runDialogue();
  } catch (const textio::RunEnd& end) {
    return end.exitStatus;
  }
}

}  // namespace

int runProgram(const Options& options) {
  platform::StdinInput stdinInput(0);
  std::optional<platform::TerminalGuard> guard;
  if (stdinInput.isTerminal()) {
    guard.emplace(0, 1);
    guard->installSignalHandlers();
  }
  int status = 1;
  try {
    status = runWired(options, stdinInput);
  } catch (const std::exception& e) {
    if (guard) guard->restore();
    reportInternalError(e.what());
    return 1;
  } catch (...) {
    if (guard) guard->restore();
    reportInternalError("unknown exception");
    return 1;
  }
  if (guard) guard->restore();
  return status;
}

}  // namespace rl::app
