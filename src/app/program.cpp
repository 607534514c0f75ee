#include "app/program.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "adapter/display_adapter.h"
#include "app/csv_export.h"
#include "app/interrupt_check.h"
#include "app/pass_observers.h"
#include "app/picture_files.h"
#include "app/presentation.h"
#include "app/snapshots.h"
#include "app/step_export.h"
#include "app/thread_count.h"
#include "app/unit_closing.h"
#include "dialogue/console_frame_reporter.h"
#include "dialogue/dialogue.h"
#include "draw/fanout.h"
#include "os/cpu_limits.h"
#include "os/device_sink.h"
#include "os/fd_output.h"
#include "os/stdin_input.h"
#include "os/terminal_guard.h"
#include "os/tty_speaker.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"
#include "seams/line_keyboard.h"
#include "terminal/terminal_keyboard.h"
#include "textio/textio.h"
#include "textio/visible_text.h"

namespace rl::app {
namespace {

// The key wait: one key without Enter on a terminal; otherwise one line per
// key from the same buffered input as the answers, so a script can mix
// answers and keys line by line.
struct KeyboardChoice {
  std::optional<host::TerminalKeyboard> terminal;
  std::optional<seams::LineKeyboard> lines;
  seams::Keyboard& get() {
    if (terminal) return *terminal;
    return *lines;
  }
};

// One line on standard error, written straight to the descriptor so that
// no stream object that might be the reason for the failure is involved.
// The line names files and quotes the environment: its control characters
// are shown as escapes.
void reportProblem(const std::string& what) {
  try {
    host::writeAll(2, "rootlocus: " + textio::visibleText(what) + "\n", "standard error");
  } catch (...) {
  }
}

// Everything the dialogue runs on, built and wired for one run.
Outcome runDialogueOn(const Options& options, host::StdinInput& stdinInput,
                      host::TerminalGuard& guard, textio::TextIO& io, seams::OutputStream& out,
                      seams::OutputStream& err) {
  // The CSV files are claimed first, so a name that cannot be had is
  // reported before anything else is written.
  auto csv = openCsvFiles(options, err);
  if (!csv.error.empty()) {
    reportProblem(csv.error);
    return {1, 0};
  }
  auto steps = openStepFiles(options, options.display != DisplayChoice::None, csv.claimed, err);
  if (!steps.error.empty()) {
    reportProblem(steps.error);
    return {1, 0};
  }
  for (const auto& files : {&csv.files, &steps.files})
    for (const auto& file : *files)
      if (file->identity())
        io.reserveFile(*file->identity(), std::string("the ") + file->option() + " file");

  adapter::DisplayAdapter display;
  dialogue::ConsoleFrameReporter reporter(io);
  // The plot is drawn on the emulated display when anything shows or saves
  // its pixels, and on whatever else the live view or a picture file reads.
  // The back-ends are added below, once the presentation and the picture
  // files are known; nothing is drawn before the dialogue runs.
  plot::DisplayCanvas screen(display);
  draw::Fanout canvas;
  plot::PlotLayer plot(canvas, reporter);

  KeyboardChoice keys;
  if (stdinInput.isTerminal())
    keys.terminal.emplace(stdinInput);
  else
    keys.lines.emplace(stdinInput);
  host::TtySpeaker speaker;

  // How the plot is shown: chosen before the first question, so an explicit
  // --display that cannot be had stops the run before anything is asked.
  PresentationParts parts{options.display, display, &stdinInput, out,
                          keys.get(),      speaker, &guard,      isatty(1) == 1};
  if (keys.terminal) parts.terminalKeys = &*keys.terminal;
  // The window library cannot go on without its display server: the run
  // ends here, after one line of report, with every file written out.
  parts.displayLost = [&](const std::string& name) {
    reportProblem("the display " + name + " was lost; the run ends");
    io.closeAllQuietly();
    guard.restore();
    std::_Exit(1);
  };
  parts.terminalPicture = options.terminalPicture;
  auto shown = buildPresentation(parts);
  if (!shown.presentation) {
    reportProblem(shown.error);
    return {1, 0};
  }
  Presentation& view = *shown.presentation;
  dialogue::Services services{io, plot, view.keyboard(), view.speaker(), nullptr, options.sketch};
  const int cpus =
      host::usableCpus(host::affinityCpus(), host::cgroupCpuQuota(host::readSystemFile),
                       static_cast<int>(std::thread::hardware_concurrency()));
  const ThreadCount threads = threadCount(std::getenv("RL_THREADS"), static_cast<unsigned>(cpus));
  if (!threads.warning.empty()) reportProblem(threads.warning);
  services.threads = threads.threads;
  // A person at the keyboard gets a mistyped answer asked again; a script
  // (or --strict) gets the error stop it relies on.
  services.askAgain = stdinInput.isTerminal() && !options.strict;
  services.branches = options.branches;
  services.dampingGrid = options.dampingGrid;
  services.completeRoots = options.completeRoots;
  services.pointer = view.live();
  std::optional<dialogue::DesignRequest> design;
  if (options.design) {
    design = dialogue::DesignRequest{*options.design, options.designError, options.designFile};
    services.design = &*design;
  }
  services.recorder = csv.exporter.get();
  services.loops = steps.exporter.get();
  view.readStepsFrom(steps.exporter.get());

  // Every plot pass is heard by the interrupt check first (a pending signal
  // ends the sweep), then the live view, then the PNG snapshots.
  auto snapshots = snapshotsFor(options, view.live(), display, err);
  // The screen style's SVG and PDF are drawn from what the plotting layer
  // draws; nothing listens to it otherwise.
  std::optional<ScreenDrawing> drawing;
  if (options.style == PictureStyle::Screen && (options.svgPattern || options.pdfPattern))
    drawing.emplace(display);
  // The emulated display first, as the other back-ends expect. Unread, its
  // pixels are left alone: painting them was most of the in-order thread's
  // drawing in a long sweep.
  if (view.live() || snapshots || drawing) canvas.add(&screen);
  canvas.add(view.textLayer());
  if (drawing) canvas.add(&drawing->canvas());
  auto pictures = pictureFilesFor(options, drawing ? &*drawing : nullptr, err);
  services.describePasses = pictures && pictures->wantsFigures();
  InterruptCheck interruptCheck(guard);
  PassObservers observers;
  observers.add(&interruptCheck);
  observers.add(view.passObserver());
  observers.add(snapshots.get());
  observers.add(pictures.get());
  services.passObserver = &observers;

  dialogue::Dialogue dialogue(services);
  try {
    dialogue.runDialogue();
  } catch (const textio::RunEnd& end) {
    int status = statusAfterPictures(end.exitStatus, options, snapshots.get(),
                                     pictures ? pictures->failures() : 0);
    // A CSV file asked for and not written completely counts as a picture
    // asked for and not written.
    if (!closeCsvFiles(csv, end.exitStatus == 0, err) && status == 0)
      status = kPictureNotWrittenStatus;
    if (!closeStepFiles(steps, end.exitStatus == 0, err) && status == 0)
      status = kPictureNotWrittenStatus;
    return {status, 0};
  }
  return {1, 0};
}

Outcome runWired(const Options& options, host::StdinInput& stdinInput, host::TerminalGuard& guard) {
  host::FdOutput out(1);
  host::FdOutput err(2);
  // The PATH is searched for lp only when something is printed.
  host::DeviceSink printer = options.printer ? host::DeviceSink(*options.printer)
                                             : host::DeviceSink(host::defaultPrinterDestination);
  host::DeviceSink aux(options.aux ? *options.aux : host::defaultAuxDestination());
  // Every wait the run can block in (a pipe nobody reads, a FIFO, a printer
  // command that never ends) is cut short by a deferred signal.
  for (auto* stream : {&out, &err}) stream->watchInterrupts(&guard);
  for (auto* device : {&printer, &aux}) device->watchInterrupts(&guard);
  textio::TextIO io({out, err, stdinInput, printer, aux, options.nameWords, &guard});
  // A deferred signal or an internal error may cut the run short anywhere
  // from here on (a wait at start-up included): the files are closed with
  // their buffers written before the process ends or the error is reported.
  return closingUnitsOnFailure(
      io, [&] { return runDialogueOn(options, stdinInput, guard, io, out, err); });
}

// The descriptor whose settings the guard keeps: standard input when it is a
// terminal, else standard output when that is one (a picture may be shown on
// it while the answers come from a file).
int terminalDescriptor() {
  if (isatty(0) == 1) return 0;
  if (isatty(1) == 1) return 1;
  return 0;
}

// Memory the program frees stays with it for its next use instead of going
// back to the system at once: giving it back unmaps it, and every unmapping
// makes each processor the program's threads ran on drop its address
// translations (at the end of a long sweep on fifteen processors, half a
// millisecond). The program holds some megabytes; they all go at its end.
void keepFreedMemory() {
  constexpr int kKeptBytes = 32 << 20;  // the most the C library takes for either
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
  mallopt(M_MMAP_THRESHOLD, kKeptBytes);
}

}  // namespace

int runProgram(const Options& options) {
  keepFreedMemory();
  host::StdinInput stdinInput(0);
  // Installed on and off a terminal: the deferred signals must close the
  // files either way.
  host::TerminalGuard guard(terminalDescriptor(), 1);
  guard.installSignalHandlers();
  stdinInput.watchInterrupts(&guard);
  Outcome outcome;
  try {
    outcome = runWired(options, stdinInput, guard);
  } catch (const std::exception& e) {
    guard.restore();
    reportProblem(std::string("internal error: ") + e.what());
    return 1;
  } catch (...) {
    guard.restore();
    reportProblem("internal error: unknown exception");
    return 1;
  }
  // A signal that came too late to cut the run short still ends it.
  if (outcome.signal == 0) outcome.signal = guard.pendingSignal();
  if (outcome.signal != 0) guard.endBySignal(outcome.signal);
  guard.restore();
  return outcome.status;
}

}  // namespace rl::app
