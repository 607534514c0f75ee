// How the plot is shown to the person at the keyboard, chosen once at
// start-up from --display: a window, the terminal itself, or nothing live.
//
//   auto      the window when a display server can be reached (DISPLAY or
//             WAYLAND_DISPLAY set, SDL video starts and a window can be
//             made), else the terminal when standard output is one, else
//             nothing;
//   window    the window, or an error when it cannot be had;
//   terminal  the terminal, or an error when standard output is not one;
//   none      nothing live.
//
// The presentation watches the display adapter (it becomes the adapter's
// observer for its lifetime) and hands the dialogue the key wait to use
// (keys pressed in the window count too), the speaker, and the plot-pass
// observer that refreshes the live view during the sweep.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adapter/display_adapter.h"
#include "app/options.h"
#include "dialogue/dialogue.h"
#include "draw/canvas.h"
#include "os/stdin_input.h"
#include "os/terminal_guard.h"
#include "seams/keyboard.h"
#include "seams/streams.h"
#include "terminal/terminal_query.h"

namespace rl::host {
class SdlPresenter;
class TerminalPresenter;
class TerminalKeyboard;
class PresentingKeyboard;
}  // namespace rl::host

namespace rl::app {

class LocusPointer;
class StepExport;

struct PresentationParts {
  DisplayChoice choice = DisplayChoice::Auto;
  adapter::DisplayAdapter& display;
  host::StdinInput* input;       // the console input; may be null
  seams::OutputStream& console;  // standard output as the dialogue writes it
  seams::Keyboard& keyboard;     // the key wait without a window
  seams::Speaker& speaker;
  host::TerminalGuard* guard;  // may be null
  bool stdoutIsTerminal = false;
  int terminalFd = 1;      // asked for the terminal's size
  // How long the terminal may take to begin answering, and to answer whole.
  int firstAnswerMs = host::kFirstAnswerMs;
  int allAnswersMs = host::kAllAnswersMs;
  // The key wait on the terminal, which hands the terminal's mouse reports
  // to the picture in the terminal; may be null.
  host::TerminalKeyboard* terminalKeys = nullptr;
  // Told the name of a display server lost under the window; must not
  // return (see sdl_presenter.h). Null: the process ends with status 1.
  std::function<void(const std::string&)> displayLost = nullptr;
  // The picture in the terminal; unset: RL_TERMINAL_PICTURE, else auto.
  std::optional<host::TerminalPicture> terminalPicture = std::nullopt;
};

class Presentation {
 public:
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  seams::Keyboard& keyboard() const { return *keyboard_; }
  seams::Speaker& speaker() const { return *speaker_; }
  // Null when nothing is live.
  dialogue::PlotPassObserver* passObserver() const { return observer_.get(); }
  // The back-end of the drawing description that the live view reads
  // besides the screen's pixels; null when it reads only the pixels.
  draw::Canvas* textLayer() const;
  // Something shows the plot as it is drawn.
  bool live() const { return observer_ != nullptr; }
  // The pointer's picks read their gain's step response from `steps`.
  void readStepsFrom(StepExport* steps);
  // "window", "terminal (kitty)", "terminal (inline)", "terminal (sixel)",
  // "terminal (half-blocks)" or "none".
  std::string describe() const;

 private:
  friend struct PresentationBuilder;
  explicit Presentation(const PresentationParts& parts);

  adapter::DisplayAdapter& display_;
  seams::Keyboard* keyboard_;
  seams::Speaker* speaker_;
  std::unique_ptr<host::SdlPresenter> window_;
  std::unique_ptr<host::TerminalPresenter> terminal_;
  std::unique_ptr<host::PresentingKeyboard> windowKeys_;
  std::unique_ptr<dialogue::PlotPassObserver> observer_;
  host::TerminalKeyboard* mouseKeys_ = nullptr;  // told the terminal's mouse reports
  LocusPointer* pointer_ = nullptr;              // the live view's, when there is one
};

struct PresentationResult {
  std::unique_ptr<Presentation> presentation;  // null when error is set
  std::string error;                           // one line, for standard error
};

PresentationResult buildPresentation(const PresentationParts& parts);

}  // namespace rl::app
