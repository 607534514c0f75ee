#include "terminal/terminal_presenter.h"

#include <algorithm>
#include <string>

#include "presenting/png_snapshot.h"
#include "terminal/inline_image.h"
#include "terminal/kitty_graphics.h"
#include "terminal/picture_fit.h"
#include "terminal/sixel_encoder.h"
#include "terminal/text_overlay.h"

namespace rl::host {
namespace {

// Where the answer to ESC [ c starts in `bytes` and how long it is; false
// while no complete answer is there.
bool findAttributes(std::string_view bytes, std::size_t& at, std::size_t& length) {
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

std::string cursorTo(const PicturePlace& place) {
  return "\x1b[" + std::to_string(place.line + 1) + ";" + std::to_string(place.column + 1) + "H";
}

}  // namespace

bool terminalHasSixel(StdinInput& input, seams::OutputStream& out, int timeoutMs) {
  if (!input.isTerminal()) return false;
  RawModeScope raw(input.fd());
  try {
    out.write("\x1b[c");
    out.flush();
  } catch (const seams::StreamFailure&) {
    return false;
  }
  auto deadline = RefreshPacer::Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t at = 0;
    std::size_t length = 0;
    if (findAttributes(input.buffered(), at, length)) {
      bool sixel = listsSixel(input.buffered().substr(at, length));
      if (at == 0) input.consume(length);
      return sixel;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                      RefreshPacer::Clock::now());
    if (left.count() <= 0) return false;
    if (input.awaitMore(static_cast<int>(left.count())) != StdinInput::Arrival::kReady)
      return false;
  }
}

TerminalPresenter::TerminalPresenter(adapter::DisplayAdapter& display, seams::OutputStream& out,
                                     int sizeFd, TerminalGuard* guard, bool sixel,
                                     std::size_t guardSlot)
    : TerminalPresenter(display, out, sizeFd, guard,
                        sixel ? TerminalPicture::Sixel : TerminalPicture::HalfBlocks,
                        TerminalAnswers{}, guardSlot) {}

TerminalPresenter::TerminalPresenter(adapter::DisplayAdapter& display, seams::OutputStream& out,
                                     int sizeFd, TerminalGuard* guard, TerminalPicture picture,
                                     const TerminalAnswers& answers, std::size_t guardSlot)
    : display_(display),
      out_(out),
      sizeFd_(sizeFd),
      guard_(guard),
      sixel_(picture == TerminalPicture::Sixel),
      picture_(picture == TerminalPicture::Auto ? TerminalPicture::HalfBlocks : picture),
      answers_(answers),
      guardSlot_(guardSlot),
      pacer_(std::chrono::milliseconds(1000 / kFramesPerSecond), kStride) {
  if (guard_) guard_->setContinueHook([this] { showAgain(); });
  if (guard_) guard_->setResizeHook([this] { resized(); });
}

TerminalPresenter::~TerminalPresenter() {
  if (guard_) guard_->setContinueHook(nullptr);
  if (guard_) guard_->setResizeHook(nullptr);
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
  mouseOn_ = reader_ != nullptr;
  if (guard_)
    guard_->setRestoreSequence(mouseOn_ ? kLeaveWithMouse : kLeaveAlternateScreen, guardSlot_);
  send(kEnterAlternateScreen);
  if (mouseOn_) send(kMouseOn);
}

// The stop left the alternate screen, whose contents are gone.
void TerminalPresenter::showAgain() {
  if (!showing_) return;
  send(kEnterAlternateScreen);
  if (mouseOn_) send(kMouseOn);
  shown_ = Picture{};
  draw(true);
}

// The window's size changed: the picture is drawn at the new size (the
// cells are read again), and a sixel terminal is asked its largest graphic
// again, as xterm's follows its window.
void TerminalPresenter::resized() {
  // A text area answered at the start is another size now.
  answers_.areaWidth = answers_.areaHeight = 0;
  if (!showing_) return;
  if (picture_ == TerminalPicture::Sixel) send(kGraphicSizeQuery);
  draw(true);
}

void TerminalPresenter::answered(const TerminalAnswers& answers) {
  if (answers.graphicWidth <= 0 || answers.graphicHeight <= 0) return;
  if (answers.graphicWidth == answers_.graphicWidth &&
      answers.graphicHeight == answers_.graphicHeight)
    return;
  answers_.graphicWidth = answers.graphicWidth;
  answers_.graphicHeight = answers.graphicHeight;
  if (showing_) draw(true);
}

void TerminalPresenter::leave() {
  showing_ = false;
  shown_ = Picture{};
  picked_.reset();
  step_.reset();
  readout_.clear();
  const bool mouse = mouseOn_;
  mouseOn_ = false;
  // A signal's restore may have written the leave bytes already; a second
  // copy would put back a cursor saved long before, over the dialogue.
  if (guard_ && !guard_->clearRestoreSequence(guardSlot_)) return;
  // The image would outlive the alternate screen in some terminals.
  if (picture_ == TerminalPicture::Kitty && stepShown_) send(kKittyDeleteStepImage);
  stepShown_ = false;
  if (picture_ == TerminalPicture::Kitty) send(kKittyDeleteImage);
  send(mouse ? kLeaveWithMouse : kLeaveAlternateScreen);
}

void TerminalPresenter::mouse(const MouseReport& report) {
  if (!showing_ || !reader_ || report.wheel || report.release || report.button != 0) return;
  const PicturePlace& p = shownPlace_;
  if (p.columns < 1 || p.lines < 1) return;
  // The middle of the cell, as a fraction of the picture's cells, on the screen.
  const double cellWidth = static_cast<double>(display_.width()) / p.columns;
  const double cellHeight = static_cast<double>(display_.height()) / p.lines;
  const double x = (report.column - 1 - p.column + 0.5) * cellWidth;
  const double y = (report.line - 1 - p.line + 0.5) * cellHeight;
  // A cell is the pointer's whole precision: the reach is a cell and a
  // half, and a crossing or breakaway within most of a cell is taken.
  const double cell = std::max(cellWidth, cellHeight);
  picked_ = reader_->pick(x, y, 1.5 * cell, 0.75 * cell);
  readout_ = picked_ ? picked_->summary : reader_->coordinates(x, y);
  // The step picture is the reader's until its next pick: a copy is kept.
  step_.reset();
  if (picked_ && picked_->step) step_.emplace(*picked_->step);
  if (picked_) picked_->step = nullptr;
  draw(true);
}

// The cross at the pick and a small diamond at each closed-loop pole, in
// the picture's own pixels (the screen itself is left as it is): `put`
// sets one pixel of the `width` x `height` picture to a screen colour.
namespace {

template <class Put>
void markPickOn(const std::optional<PointerPick>& picked, int screenWidth, int screenHeight,
                int width, int height, Put put) {
  if (!picked || width < 1 || screenWidth < 1 || screenHeight < 1) return;
  const double sx = static_cast<double>(width) / screenWidth;
  const double sy = static_cast<double>(height) / screenHeight;
  auto at = [&](int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) put(x, y, colour);
  };
  const int arm = std::max(2, width / 80);
  for (const auto& [px, py] : picked->poles) {
    const int x = static_cast<int>(px * sx), y = static_cast<int>(py * sy);
    for (int d = 0; d < arm; ++d) {
      at(x - arm + d, y - d, 11);
      at(x + d, y - arm + d, 11);
      at(x + arm - d, y + d, 11);
      at(x - d, y + arm - d, 11);
    }
  }
  const int cx = static_cast<int>(picked->x * sx), cy = static_cast<int>(picked->y * sy);
  for (int d = -arm; d <= arm; ++d) {
    at(cx + d, cy, 15);
    at(cx, cy + d, 15);
  }
}

}  // namespace

void TerminalPresenter::markPick(Picture& picture) const {
  markPickOn(picked_, display_.width(), display_.height(), picture.width, picture.height,
             [&](int x, int y, std::uint8_t colour) {
               picture.index[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                             static_cast<std::size_t>(x)] = colour;
             });
}

void TerminalPresenter::markPick(RgbPicture& picture) const {
  const auto palette = display_.rgbPalette();
  markPickOn(picked_, display_.width(), display_.height(), picture.width, picture.height,
             [&](int x, int y, std::uint8_t colour) {
               picture.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                           static_cast<std::size_t>(x)] =
                   colour < palette.size() ? palette[colour] : adapter::Rgb{255, 255, 255};
             });
}

// The read-out on the bottom line, cut to the line's width so that the
// terminal never wraps or scrolls.
void TerminalPresenter::showReadout() {
  if (readout_.empty()) return;
  const CellGeometry size = cellGeometry(sizeFd_, answers_);
  std::string line;
  int shown = 0;
  for (std::size_t i = 0; i < readout_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(readout_[i]);
    if ((c & 0xc0) != 0x80 && ++shown > size.columns - 1) break;
    line += readout_[i];
  }
  send("\x1b[" + std::to_string(size.lines) + ";1H\x1b[0m\x1b[2K" + line);
}

void TerminalPresenter::draw(bool full) {
  auto start = RefreshPacer::Clock::now();
  display_.takeDirty();  // re-arms pixelsChanged()
  if (!full && display_.changeCount() == drawnChanges_ && !shown_.index.empty()) {
    pacer_.skipped();
    return;
  }
  drawnChanges_ = display_.changeCount();
  switch (picture_) {
    case TerminalPicture::Sixel:
      drawSixel();
      break;
    case TerminalPicture::Kitty:
    case TerminalPicture::Inline:
      drawImage();
      break;
    default:
      drawHalfBlocks(full);
  }
  pacer_.framed(start);
}

void TerminalPresenter::drawHalfBlocks(bool full) {
  const CellGeometry size = cellGeometry(sizeFd_, answers_);
  HalfBlockLayout layout = halfBlockLayout(size.columns, size.lines);
  // Dots, not half-cells: thin lines stay thin (see renderDotLine).
  Picture picture = resamplePicture(display_.pixels(), display_.width(), display_.height(),
                                    kDotsAcross * layout.pictureWidth,
                                    kDotsDown * (layout.pictureHeight / 2));
  // The grid is taken from the plot alone: the pick's cross is never faint.
  const std::uint8_t faint = commonestLitColour(picture);
  markPick(picture);
  bool sameShape = shown_.width == picture.width && shown_.height == picture.height &&
                   layout.leftColumn == layout_.leftColumn && layout.topLine == layout_.topLine;
  const int lines = layout.pictureHeight / 2;
  std::vector<std::string> text(static_cast<std::size_t>(lines));
  const std::vector<OverlayCharacter> overlay = placeDrawnText(display_, text_, layout);
  for (auto first = overlay.begin(); first != overlay.end();) {
    auto last = std::find_if(first, overlay.end(),
                             [&](const OverlayCharacter& o) { return o.line != first->line; });
    const int line = first->line - layout.topLine;
    if (line >= 0 && line < lines)
      text[static_cast<std::size_t>(line)] =
          renderOverlayLine(std::span(first, last), display_.rgbPalette());
    first = last;
  }
  if (shownText_.size() != text.size()) sameShape = false;
  std::string bytes;
  if (!sameShape) bytes += "\x1b[0m\x1b[2J";
  for (int line = 0; line < lines; ++line) {
    const auto at = static_cast<std::size_t>(line);
    if (sameShape && !full && faint == shownFaint_ && sameDotLine(picture, shown_, line) &&
        text[at] == shownText_[at])
      continue;
    bytes += renderDotLine(picture, display_.rgbPalette(), faint, line, layout.topLine + line,
                           layout.leftColumn);
    bytes += text[at];
  }
  send(bytes);
  shown_ = std::move(picture);
  shownFaint_ = faint;
  shownText_ = std::move(text);
  layout_ = layout;
  shownPlace_ = {layout.leftColumn,   layout.topLine,      layout.pictureWidth, lines,
                 layout.pictureWidth, layout.pictureHeight};
  if (!sameShape || full) showReadout();
}

// The full-resolution pictures are averaged down from the screen (see
// area_average.h), so thin lines and the labels' strokes stay legible.
RgbPicture TerminalPresenter::averaged(const PicturePlace& place) const {
  RgbPicture picture = areaAverage(display_.pixels(), display_.width(), display_.height(),
                                   display_.rgbPalette(), place.width, place.height);
  markPick(picture);
  return picture;
}

void TerminalPresenter::drawSixel() {
  const PicturePlace place = fitPicture(cellGeometry(sizeFd_, answers_), answers_.graphicWidth,
                                        answers_.graphicHeight, 6, display_.width());
  const IndexedPicture picture = indexedColours(averaged(place), display_.rgbPalette());
  send(clearedIfResized(place) + cursorTo(place) + encodeSixel(picture.picture, picture.palette));
  shown_ = Picture{place.width, place.height, {0}};
  shownPlace_ = place;
  drawStepInset(place);
  showReadout();
}

void TerminalPresenter::drawImage() {
  const PicturePlace place =
      fitPicture(cellGeometry(sizeFd_, answers_), 0, 0, 1, display_.width());
  const RgbPicture picture = averaged(place);
  const std::string png = encodePngRgb(picture.width, picture.height, picture.rgb);
  if (png.empty()) return;
  send(clearedIfResized(place) + cursorTo(place) +
       (picture_ == TerminalPicture::Kitty ? encodeKittyImage(png, place.columns, place.lines)
                                           : encodeInlineImage(png, place.columns, place.lines)));
  // Stands for the image sent: the next frame is drawn only after a change.
  shown_ = Picture{place.width, place.height, {0}};
  shownPlace_ = place;
  drawStepInset(place);
  showReadout();
}

void TerminalPresenter::drawStepInset(const PicturePlace& plot) {
  if (!step_ || !step_->graphics()) {
    if (stepShown_) send(kKittyDeleteStepImage);
    stepShown_ = false;
    return;
  }
  // Eleven twentieths of the plot's cells each way, in its lower right
  // corner, the pixels in the same proportion.
  PicturePlace inset;
  inset.columns = std::max(1, plot.columns * 11 / 20);
  inset.lines = std::max(1, plot.lines * 11 / 20);
  inset.column = plot.column + plot.columns - inset.columns;
  inset.line = plot.line + plot.lines - inset.lines;
  inset.width = std::max(4, plot.width * inset.columns / plot.columns);
  inset.height = std::max(6, plot.height * inset.lines / plot.lines);
  if (picture_ == TerminalPicture::Sixel) {
    inset.height -= inset.height % 6;
    Picture picture = resamplePicture(step_->pixels(), step_->width(), step_->height(),
                                      inset.width, inset.height);
    // A white frame sets it off from the plot under it.
    for (int x = 0; x < picture.width; ++x) {
      picture.index[static_cast<std::size_t>(x)] = 15;
      picture.index[static_cast<std::size_t>((picture.height - 1) * picture.width + x)] = 15;
    }
    for (int y = 0; y < picture.height; ++y) {
      picture.index[static_cast<std::size_t>(y * picture.width)] = 15;
      picture.index[static_cast<std::size_t>(y * picture.width + picture.width - 1)] = 15;
    }
    send(cursorTo(inset) + encodeSixel(picture, step_->rgbPalette()));
    return;
  }
  const std::string png = encodePngSnapshot(*step_, {false, inset.width, inset.height});
  if (png.empty()) return;
  if (picture_ == TerminalPicture::Kitty) {
    send(cursorTo(inset) + encodeKittyImage(png, inset.columns, inset.lines, kKittyStepImageId));
    stepShown_ = true;
  } else {
    send(cursorTo(inset) + encodeInlineImage(png, inset.columns, inset.lines));
  }
}

std::string TerminalPresenter::clearedIfResized(const PicturePlace& place) const {
  // A picture of another size means the terminal changed size: what the
  // last one left around the new one goes.
  const bool resized =
      !shown_.index.empty() && (shown_.width != place.width || shown_.height != place.height);
  return resized ? "\x1b[0m\x1b[2J" : "";
}

void TerminalPresenter::send(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  try {
    out_.write(bytes);
    out_.flush();
  } catch (const seams::StreamFailure&) {
    failed_ = true;
  }
}

}  // namespace rl::host
