// Screen modes, per-mode geometry, pixels, lines and text cells.
#include "plot/line_walk.h"
#include "plot/plot_layer.h"

namespace rl::plot {
namespace {

// Width, height, cell width, cell height for codes 1 to 16. Code 8 holds
// its bottom row number (399) as the height.
constexpr ModeTable kDefaultModes{{{0, 0, 8, 8},
                                   {0, 0, 8, 8},
                                   {0, 0, 8, 8},
                                   {320, 200, 8, 8},
                                   {320, 200, 8, 8},
                                   {640, 200, 8, 8},
                                   {0, 0, 9, 14},
                                   {640, 399, 8, 16},
                                   {0, 0, 0, 0},
                                   {0, 0, 0, 0},
                                   {0, 0, 0, 0},
                                   {0, 0, 0, 0},
                                   {320, 200, 8, 8},
                                   {640, 200, 8, 8},
                                   {640, 350, 8, 14},
                                   {640, 350, 8, 14}}};

}  // namespace

void PlotLayer::setScreenMode(ScreenMode mode) {
  if (!tablesLoaded_) {
    table_ = kDefaultModes;
    tablesLoaded_ = true;
  }
  mode_ = mode;
  setVideoMode(mode);
}

void PlotLayer::setScreenColours(std::int16_t background, std::int16_t palette) {
  display_.setPalette(0, background & 0xFF);
  display_.setPalette(1, palette & 0xFF);
}

void PlotLayer::setVideoMode(ScreenMode mode) {
  const std::int16_t code = codeOf(mode);
  topPixelRow_ = 199;
  int videoMode = code;
  if (code == 8) {
    topPixelRow_ = 399;
    videoMode = 0x40;
  } else if (code == 7 || code == 15 || code == 16) {
    topPixelRow_ = 349;
  }
  display_.setMode(adapter::VideoMode{videoMode});
  if (tap_ != nullptr) {
    const ModeRow row = currentRow();
    tap_->screenCleared({display_.width(), display_.height(), topPixelRow_, row.cellWidth,
                         row.cellHeight, display_.graphics()});
  }
}

ModeRow PlotLayer::currentRow() const {
  const std::int16_t code = codeOf(mode_);
  if (code < 1 || code > 16) return {};
  return table_[static_cast<std::size_t>(code - 1)];
}

void PlotLayer::putDot(std::int16_t x, std::int16_t y, std::int16_t colour) {
  dot(x, y, colour);
  if (tap_ != nullptr) tap_->dot({x, y, colour, false});
}

void PlotLayer::getDot(std::int16_t x, std::int16_t y, std::int16_t& colour) {
  colour = static_cast<std::int16_t>(dotAt(x, y));
}

void PlotLayer::drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t colour) {
  if (tap_ != nullptr) tap_->line({x1, y1, x2, y2, colour, 0});
  walkLineOnScreen(x1, topPixelRow_ - y1, x2, topPixelRow_ - y2, display_.width(),
                   display_.height(),
                   [&](int c, int r, std::int64_t) { display_.writePixel(c, r, colour); });
}

void PlotLayer::drawDashedLine(std::int16_t n, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                               std::int16_t y2, std::int16_t colour) {
  // The pattern counter starts at n and is lowered before every pixel; a
  // pixel is written while it is above 0 and it restarts at n once below 0:
  // pixel k is written when k mod (n + 1) < n - 1.
  if (n < 2) return;
  if (tap_ != nullptr) tap_->line({x1, y1, x2, y2, colour, n});
  const std::int64_t period = std::int64_t{n} + 1;
  walkLineOnScreen(x1, topPixelRow_ - y1, x2, topPixelRow_ - y2, display_.width(),
                   display_.height(), [&](int c, int r, std::int64_t k) {
                     if (k % period < n - 1) display_.writePixel(c, r, colour);
                   });
}

void PlotLayer::setCursor(std::int16_t column, std::int16_t row) {
  display_.setCursor(column, 24 - row);
}

void PlotLayer::writeCells(std::int16_t character, std::int16_t colour, std::int16_t count) {
  display_.writeCharacter(character & 0xFF, colour, count);
}

}  // namespace rl::plot
