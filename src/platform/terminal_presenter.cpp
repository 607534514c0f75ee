/*
 * Shows the emulated display's pixels in a terminal, as sixel graphics or as half-block
 * characters, on the alternate screen while the display is in a graphics mode. Mode changes enter
 * or leave that screen; pixel changes and ticks draw when the pacer allows, and present() draws at
 * once. Each draw resamples the pixels to the current window size, and its bytes go out through
 * send(). The last picture is kept in shown_, and emptying it forces the next draw to repaint
 * everything. The sixel probe stands apart and uses only the input and output streams.
 */
#include "platform/terminal_presenter.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <string>

#include "platform/sixel_encoder.h"

namespace rl::platform {
namespace {

struct TerminalSize {
  int columns = 80;
  int lines = 24;
  int pixelWidth = 800;
  int pixelHeight = 480;
};

// Without pixel sizes a cell counts as 10 by 20, so 100 columns by 30 lines give 1000 by 600.
// Columns and lines are never 0, which drawSixel() relies on when dividing.
TerminalSize terminalSize(int fd) {
  TerminalSize s;
  winsize w{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) return s;
  s.columns = w.ws_col;
  s.lines = w.ws_row;
  bool pixelsKnown = w.ws_xpixel > 0 && w.ws_ypixel > 0;
  s.pixelWidth = pixelsKnown ? w.ws_xpixel : s.columns * 10;
  s.pixelHeight = pixelsKnown ? w.ws_ypixel : s.lines * 20;
  return s;
}

// Where the answer to ESC [ c starts in `bytes` and how long it is; false
// while no complete answer is there.
bool findAttributes(std::string_view bytes, std::size_t& at, std::size_t& length) {
  // Typed keys or an unfinished sequence may come first, so each ESC [ ? is tried in turn.
  for (std::size_t start = bytes.find("\x1b[?"); start != std::string_view::npos;
       start = bytes.find("\x1b[?", start + 1)) {
    std::size_t i = start + 3;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i < bytes.size() && bytes[i] == 'c') {
      at = start;
      length = i + 1 - start;
      return true;
    }
  }
  return false;
}

bool listsSixel(std::string_view answer) {
  // Drops the ESC [ ? prefix and the final c: "\x1b[?62;4c" leaves "62;4". Whole fields are
  // compared, so 64 or 14 does not pass for 4.
  std::string_view params = answer.substr(3, answer.size() - 4);
  std::size_t begin = 0;
  while (begin <= params.size()) {
    std::size_t end = params.find(';', begin);
    if (end == std::string_view::npos) end = params.size();
    if (params.substr(begin, end - begin) == "4") return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

bool terminalHasSixel(StdinInput& input, OutputStream& out, int timeoutMs) {
  if (!input.isTerminal()) return false;
  // Raw mode lets the answer arrive without Enter and keeps it from being echoed.
  RawModeScope raw(input.fd());
  try {
    out.write("\x1b[c");
    out.flush();
  } catch (const StreamFailure&) {
    return false;
  }
  // Fixed once, so bytes trickling in cannot prolong the wait.
  auto deadline = RefreshPacer::Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t at = 0;
    std::size_t length = 0;
    if (findAttributes(input.buffered(), at, length)) {
      bool sixel = listsSixel(input.buffered().substr(at, length));
      // consume() takes from the front, so with typed keys ahead of the answer it would swallow
      // those instead.
      if (at == 0) input.consume(length);
      return sixel;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                      RefreshPacer::Clock::now());
    // Also keeps a negative wait, which nextKey() uses for no time limit, from reaching
    // awaitMore().
    if (left.count() <= 0) return false;
    if (input.awaitMore(static_cast<int>(left.count())) != StdinInput::Arrival::kReady)
      return false;
  }
}

TerminalPresenter::TerminalPresenter(DisplayAdapter& display, OutputStream& out, int sizeFd,
                                     TerminalGuard* guard, bool sixel, std::size_t guardSlot)
    : display_(display),
      out_(out),
      sizeFd_(sizeFd),
      guard_(guard),
      sixel_(sixel),
      guardSlot_(guardSlot),
      pacer_(std::chrono::milliseconds(1000 / kFramesPerSecond), kStride) {
  // The hook captures this, so the destructor withdraws it; the guard must outlive the presenter.
  if (guard_) guard_->setContinueHook([this] { showAgain(); });
}

TerminalPresenter::~TerminalPresenter() {
  if (guard_) guard_->setContinueHook(nullptr);
  if (showing_) leave();
}

void TerminalPresenter::modeChanged() {
  if (display_.graphics()) {
    if (!showing_) enter();
    shown_ = Picture{};  // new mode or palette: everything is redrawn
    pacer_.skipped();
  } else if (showing_) {
    leave();
  }
}

void TerminalPresenter::pixelsChanged() {
  if (showing_ && pacer_.dueNow()) draw(false);
}

void TerminalPresenter::tick() {
  if (guard_) guard_->handleContinue();
  if (showing_ && pacer_.tick()) draw(false);
}

void TerminalPresenter::present() {
  if (showing_) draw(true);
}

void TerminalPresenter::enter() {
  showing_ = true;
  // Registered before the switch, so a signal arriving in between still finds the way back.
  if (guard_) guard_->setRestoreSequence(kLeaveAlternateScreen, guardSlot_);
  send(kEnterAlternateScreen);
}

// The stop left the alternate screen, whose contents are gone.
void TerminalPresenter::showAgain() {
  if (!showing_) return;
  send(kEnterAlternateScreen);
  shown_ = Picture{};
  draw(true);
}

void TerminalPresenter::leave() {
  showing_ = false;
  shown_ = Picture{};
  // A signal's restore may have written the leave bytes already; a second
  // copy would put back a cursor saved long before, over the dialogue.
  if (!guard_ || guard_->clearRestoreSequence(guardSlot_)) send(kLeaveAlternateScreen);
}

void TerminalPresenter::draw(bool full) {
  auto start = RefreshPacer::Clock::now();
  display_.takeDirty();  // re-arms pixelsChanged()
  // An empty shown_ means nothing valid is on the screen, so an unchanged count is no reason to
  // skip.
  if (!full && display_.changeCount() == drawnChanges_ && !shown_.index.empty()) {
    pacer_.skipped();
    return;
  }
  drawnChanges_ = display_.changeCount();
  if (sixel_)
    drawSixel();
  else
    drawHalfBlocks(full);
  pacer_.framed(start);
}

void TerminalPresenter::drawHalfBlocks(bool full) {
  TerminalSize size = terminalSize(sizeFd_);
  HalfBlockLayout layout = halfBlockLayout(size.columns, size.lines);
  Picture picture = resamplePicture(display_.pixels(), display_.width(), display_.height(),
                                    layout.pictureWidth, layout.pictureHeight);
  // Position counts too: a picture of equal size that moved would leave its old edges behind.
  bool sameShape = shown_.width == picture.width && shown_.height == picture.height &&
                   layout.leftColumn == layout_.leftColumn && layout.topLine == layout_.topLine;
  std::string bytes;
  if (!sameShape) bytes += "\x1b[0m\x1b[2J";
  for (int line = 0; line < picture.height / 2; ++line) {
    if (sameShape && !full && sameHalfBlockLine(picture, shown_, line)) continue;
    bytes += renderHalfBlockLine(picture, display_.rgbPalette(), line, layout.topLine + line,
                                 layout.leftColumn);
  }
  send(bytes);
  shown_ = std::move(picture);
  layout_ = layout;
}

void TerminalPresenter::drawSixel() {
  TerminalSize size = terminalSize(sizeFd_);
  // With 800 by 480 pixels and 24 lines, the cell is 20 high, maxHeight 460, and the picture 613
  // by 460. The spare text line keeps the image from scrolling the screen.
  int cellHeight = std::max(1, size.pixelHeight / size.lines);
  int maxHeight = std::max(6, size.pixelHeight - cellHeight);
  int height = std::min({maxHeight, size.pixelWidth * 3 / 4, 960});
  int width = height * 4 / 3;
  Picture picture =
      resamplePicture(display_.pixels(), display_.width(), display_.height(), width, height);
  send("\x1b[H" + encodeSixel(picture, display_.rgbPalette()));
  shown_ = std::move(picture);
}

// A StreamFailure stops here, so leave() can run from the destructor; afterwards failed_ silently
// drops all further output.
void TerminalPresenter::send(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  try {
    out_.write(bytes);
    out_.flush();
  } catch (const StreamFailure&) {
    failed_ = true;
  }
}

}  // namespace rl::platform
