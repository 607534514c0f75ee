/*
 * Chooses how the plot is shown live and connects the chosen presenter to the display, the
 * keyboard and the plot pass. buildPresentation starts from a bare Presentation, tries a window,
 * then the terminal, and otherwise leaves it bare with the plain keyboard. PresentationBuilder
 * makes the presenter the display's observer, while LiveRefresh passes the pass's moments on to it
 * and lends it a LocusPointer. These links are raw pointers, so the destructors of Presentation
 * and LiveRefresh clear them.
 */
#include "app/presentation.h"

#include <cstdlib>

#include "app/locus_pointer.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/terminal_picture.h"
#include "terminal/terminal_presenter.h"
#include "terminal/terminal_query.h"
#include "window/presenting_keyboard.h"
#include "window/sdl_presenter.h"

namespace rl::app {
namespace {

// The plot pass's moments handed to a presenter: each sweep point may
// refresh (the presenter paces itself), the key wait gets a full picture,
// and the pointer is read against the pass's frame and locus.
template <class Presenter>
class LiveRefresh : public dialogue::PlotPassObserver {
 public:
  // The presenter must outlive this object, whose destructor calls it again to withdraw the
  // pointer reader.
  explicit LiveRefresh(Presenter& presenter) : presenter_(presenter) {
    presenter_.setPointerReader(&pointer_);
  }
  ~LiveRefresh() override { presenter_.setPointerReader(nullptr); }
  LiveRefresh(const LiveRefresh&) = delete;
  LiveRefresh& operator=(const LiveRefresh&) = delete;
  void afterSweepPoint() override { presenter_.tick(); }
  void beforeKeyWait() override { presenter_.present(); }
  void plotFramed(const plot::PlotFrame& frame, std::int16_t topPixelRow,
                  const trace::Trace& locus) override {
    pointer_.framed(frame, topPixelRow, locus);
  }
  LocusPointer& pointer() { return pointer_; }

 private:
  Presenter& presenter_;
  LocusPointer pointer_;
};

// A variable that is set but empty counts as unset. No connection is tried here; opening the
// window shows whether the server answers.
bool displayServerNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// The option, else the environment variable (a value it does not name is
// taken as auto), else auto.
host::TerminalPicture forcedPicture(const PresentationParts& parts) {
  if (parts.terminalPicture) return *parts.terminalPicture;
  const char* named = std::getenv("RL_TERMINAL_PICTURE");
  if (!named) return host::TerminalPicture::Auto;
  return host::terminalPictureNamed(named).value_or(host::TerminalPicture::Auto);
}

}  // namespace

struct PresentationBuilder {
  static std::unique_ptr<Presentation> bare(const PresentationParts& parts) {
    return std::unique_ptr<Presentation>(new Presentation(parts));
  }

  static void useWindow(Presentation& p, const PresentationParts& parts,
                        std::unique_ptr<host::SdlPresenter> window) {
    // Moved in first, because the keyboard, the refresher and the display below all refer to
    // *p.window_.
    p.window_ = std::move(window);
    p.windowKeys_ =
        std::make_unique<host::PresentingKeyboard>(parts.keyboard, parts.input, *p.window_);
    p.keyboard_ = p.windowKeys_.get();
    auto refresh = std::make_unique<LiveRefresh<host::SdlPresenter>>(*p.window_);
    // Taken before the refresher is moved; it stays valid, since moving a unique_ptr leaves the
    // object where it is.
    p.pointer_ = &refresh->pointer();
    p.observer_ = std::move(refresh);
    p.display_.setObserver(p.window_.get());
  }

  static void useTerminal(Presentation& p, const PresentationParts& parts) {
    const host::TerminalPicture forced = forcedPicture(parts);
    // Stays at its defaults when there is no input to read replies from or half-blocks are forced,
    // and choosePicture then works from those.
    host::TerminalAnswers answers;
    // Half-blocks asked for: nothing to ask the terminal, no wait.
    if (parts.input && forced != host::TerminalPicture::HalfBlocks)
      answers = host::queryTerminal(
          *parts.input, parts.console, parts.firstAnswerMs, parts.allAnswersMs,
          host::terminalQueryFor(host::terminalKindFrom(
              std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"))));
    p.terminal_ = std::make_unique<host::TerminalPresenter>(
        parts.display, parts.console, parts.terminalFd, parts.guard,
        host::choosePicture(forced, answers), answers);
    auto refresh = std::make_unique<LiveRefresh<host::TerminalPresenter>>(*p.terminal_);
    p.pointer_ = &refresh->pointer();
    p.observer_ = std::move(refresh);
    p.display_.setObserver(p.terminal_.get());
    // May be null. It is remembered so that the destructor can take both listeners back.
    p.mouseKeys_ = parts.terminalKeys;
    if (p.mouseKeys_) p.mouseKeys_->setMouseListener(p.terminal_.get());
    if (p.mouseKeys_) p.mouseKeys_->setAnswerListener(p.terminal_.get());
  }
};

Presentation::Presentation(const PresentationParts& parts)
    : display_(parts.display), keyboard_(&parts.keyboard), speaker_(&parts.speaker) {}

// The body runs before the members are destroyed, so the presenter still exists while the display
// and the keys let go of it.
Presentation::~Presentation() {
  display_.setObserver(nullptr);
  if (mouseKeys_) mouseKeys_->setMouseListener(nullptr);
  if (mouseKeys_) mouseKeys_->setAnswerListener(nullptr);
}

draw::Canvas* Presentation::textLayer() const {
  return terminal_ ? terminal_->textLayer() : nullptr;
}

// Without a live view there is no pointer, and the call does nothing.
void Presentation::readStepsFrom(StepExport* steps) {
  if (pointer_) pointer_->readStepsFrom(steps);
}

std::string Presentation::describe() const {
  if (window_) return "window";
  if (terminal_)
    return "terminal (" + std::string(host::terminalPictureName(terminal_->picture())) + ")";
  return "none";
}

PresentationResult buildPresentation(const PresentationParts& parts) {
  PresentationResult result;
  auto p = PresentationBuilder::bare(parts);
  DisplayChoice choice = parts.choice;
  // With Auto, a window is tried only when a display server is named, so a plain console goes
  // straight to the terminal test.
  if (choice == DisplayChoice::Window || (choice == DisplayChoice::Auto && displayServerNamed())) {
    std::string error;
    auto window = host::SdlPresenter::open(parts.display, error, parts.displayLost);
    if (window) {
      PresentationBuilder::useWindow(*p, parts, std::move(window));
      result.presentation = std::move(p);
      return result;
    }
    // Only an explicit request makes a failed window an error; Auto drops the message and goes on
    // to the terminal.
    if (choice == DisplayChoice::Window) {
      result.error = "--display=window: " + error;
      return result;
    }
  }
  if (choice == DisplayChoice::Terminal && !parts.stdoutIsTerminal) {
    result.error = "--display=terminal: standard output is not a terminal";
    return result;
  }
  // None skips this, as does Auto with redirected output; both return a bare presentation and no
  // error.
  if ((choice == DisplayChoice::Terminal || choice == DisplayChoice::Auto) &&
      parts.stdoutIsTerminal)
    PresentationBuilder::useTerminal(*p, parts);
  result.presentation = std::move(p);
  return result;
}

}  // namespace rl::app
