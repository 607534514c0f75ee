// Shows the graphics screen on the terminal the dialogue runs in: a
// graphics mode switches the terminal to its alternate screen (cursor
// hidden) and draws the screen there, as a full-resolution image (kitty
// graphics, an inline image or sixel) sized to the terminal's cells when
// the terminal can show one, otherwise as upper-half-block characters in
// 24-bit colour scaled to the terminal's size, with the text the plot drew
// written over them as real characters; the return to a text mode puts the
// terminal back exactly (main screen, cursor shown, attributes reset). The
// same restore bytes are registered with the terminal guard while the
// alternate screen is up, so a signal or the error stop restores it too.
// After a stop (Ctrl-Z) and a continue the alternate screen is entered
// again and the whole picture redrawn (the guard's continue hook). A change
// of the window's size (the guard's resize hook, at the key wait or during
// the sweep) redraws the picture at the new size; a sixel picture also asks
// the terminal its largest graphic again, and is drawn once more when the
// answer comes (the key wait hands it over).
//
// Everything is written through the console's own output stream, so it
// stays in order with the dialogue's text. Drawing is paced: at most
// kFramesPerSecond redraws while the sweep draws, only the text lines that
// changed (half-blocks), and a full redraw before the key wait.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/display_adapter.h"
#include "draw/text_cells.h"
#include "os/stdin_input.h"
#include "os/terminal_guard.h"
#include "presenting/pointer_reader.h"
#include "presenting/refresh_pacer.h"
#include "seams/streams.h"
#include "terminal/area_average.h"
#include "terminal/halfblock_renderer.h"
#include "terminal/mouse_report.h"
#include "terminal/picture_fit.h"
#include "terminal/terminal_picture.h"
#include "terminal/terminal_query.h"

namespace rl::host {

// Asks the terminal for its primary device attributes (ESC [ c) on `out` and
// waits up to `timeoutMs` for the answer ESC [ ? a ; b ; ... c on `input`
// (raw mode for the wait, so it comes without Enter and is not echoed). The
// answer is removed from the input when it is the first thing there. True
// when the answer lists attribute 4 (sixel graphics). False at once when the
// input is not a terminal.
bool terminalHasSixel(StdinInput& input, seams::OutputStream& out, int timeoutMs);

// The restore bytes: attributes reset, cursor shown, main screen.
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Mouse reports in the SGR form, for presses, releases and drags.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// The restore bytes while mouse reports are on: off, then as above.
inline constexpr std::string_view kLeaveWithMouse =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

// With a pointer reader, mouse reporting is on while the plot is shown; a
// click (or a drag with the left button) picks the locus: the pick is marked
// on the picture and its read-out stands on the bottom line, which the
// picture never uses; a click away from the locus shows the point there.
// A pick that comes with its gain's step response shows that response as a
// second picture over the lower right of the plot's (image pictures only:
// half-blocks have not the pixels for it).
class TerminalPresenter : public adapter::DisplayObserver,
                          public MouseListener,
                          public AnswerListener {
 public:
  static constexpr int kFramesPerSecond = 10;
  static constexpr unsigned kStride = 4;

  // `sizeFd` is asked for the terminal's size (TIOCGWINSZ; 80x24 and 10x20
  // pixel cells when it cannot tell). `guard` may be null; `guardSlot` is
  // the slot the restore bytes go to.
  TerminalPresenter(adapter::DisplayAdapter& display, seams::OutputStream& out, int sizeFd,
                    TerminalGuard* guard, bool sixel, std::size_t guardSlot = 1);
  // The picture of kind `picture` (Auto gives half-blocks), sized with what
  // the terminal answered (cell size, largest sixel graphic).
  TerminalPresenter(adapter::DisplayAdapter& display, seams::OutputStream& out, int sizeFd,
                    TerminalGuard* guard, TerminalPicture picture, const TerminalAnswers& answers,
                    std::size_t guardSlot = 1);
  // Puts the terminal back if the alternate screen is still up.
  ~TerminalPresenter() override;
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

  void modeChanged() override;
  void pixelsChanged() override;
  // Once per sweep point: redraws when a frame is due.
  void tick();
  // Draws the whole screen now (before the key wait).
  void present();

  // Who answers the pointer's questions; null (the default) ignores clicks
  // and leaves mouse reporting off. Set it before the plot is shown.
  void setPointerReader(const PointerReader* reader) { reader_ = reader; }
  void mouse(const MouseReport& report) override;
  // A new largest graphic (the answer to kGraphicSizeQuery) redraws.
  void answered(const TerminalAnswers& answers) override;
  // The bottom line's read-out now (empty before a click).
  const std::string& readout() const { return readout_; }

  bool showing() const { return showing_; }
  bool sixel() const { return sixel_; }
  TerminalPicture picture() const { return picture_; }
  // The back-end of the drawing description that keeps the characters a
  // half-block picture carries as text; null for the other pictures, which
  // show the glyphs themselves.
  rl::draw::Canvas* textLayer() {
    return picture_ == TerminalPicture::HalfBlocks ? &text_ : nullptr;
  }

 private:
  void enter();
  void leave();
  void showAgain();
  void resized();
  void draw(bool full);
  void drawHalfBlocks(bool full);
  void drawSixel();
  void drawImage();
  std::string clearedIfResized(const PicturePlace& place) const;
  void send(std::string_view bytes);
  void markPick(Picture& picture) const;
  void markPick(RgbPicture& picture) const;
  RgbPicture averaged(const PicturePlace& place) const;
  void drawStepInset(const PicturePlace& plot);
  void showReadout();

  adapter::DisplayAdapter& display_;
  seams::OutputStream& out_;
  int sizeFd_;
  TerminalGuard* guard_;
  bool sixel_;
  TerminalPicture picture_;
  TerminalAnswers answers_;
  std::size_t guardSlot_;
  const PointerReader* reader_ = nullptr;
  bool mouseOn_ = false;
  std::optional<PointerPick> picked_;
  std::optional<adapter::DisplayAdapter> step_;  // the pick's step response, copied
  bool stepShown_ = false;                       // the kitty step image is up
  std::string readout_;
  bool showing_ = false;
  bool failed_ = false;  // the output refused bytes: stop drawing
  RefreshPacer pacer_;
  rl::draw::TextCells text_;
  std::uint64_t drawnChanges_ = 0;
  Picture shown_;  // what the half-block picture shows now
  HalfBlockLayout layout_{};
  std::vector<std::string> shownText_;         // the text written over each line now
  std::uint8_t shownFaint_ = 0;                // the colour shown faint (the grid)
  PicturePlace shownPlace_{0, 0, 0, 0, 0, 0};  // the cells the picture covers now
};

}  // namespace rl::host
