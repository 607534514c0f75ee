// Screen modes, per-mode geometry and lines.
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

// The table is filled on the first call only; until then each row is zero and currentRow reports
// no sizes. mode_ must be stored before setVideoMode runs, because currentRow looks the row up by
// mode_ and not by the argument passed along.
void PlotLayer::setScreenMode(ScreenMode mode) {
  if (!tablesLoaded_) {
    table_ = kDefaultModes;
    tablesLoaded_ = true;
  }
  mode_ = mode;
  part_ = draw::Part::Unnamed;  // a new picture names nothing yet
  setVideoMode(mode);
}

void PlotLayer::setScreenColours(std::int16_t background, std::int16_t palette) {
  canvas_.colours({background, palette});
}

void PlotLayer::setVideoMode(ScreenMode mode) {
  const std::int16_t code = codeOf(mode);
  // Set afresh on each call, so a change from code 16 to code 4 brings the top back from 349 to
  // 199. Codes without a branch below, the text modes among them, keep 199.
  topPixelRow_ = 199;
  // Taken from the code and not as height - 1: the row for code 8 holds 399 as its height, which
  // would give 398.
  if (code == 8) {
    topPixelRow_ = 399;
  } else if (code == 7 || code == 15 || code == 16) {
    topPixelRow_ = 349;
  }
  const ModeRow row = currentRow();
  canvas_.picture({code, row.width, row.height, row.cellWidth, row.cellHeight, topPixelRow_});
}

ModeRow PlotLayer::currentRow() const {
  const std::int16_t code = codeOf(mode_);
  // Tested before the subtraction below, since code 0 would index slot -1. The zero row returned
  // here makes aspectTop refuse the frame.
  if (code < 1 || code > 16) return {};
  return table_[static_cast<std::size_t>(code - 1)];
}

void PlotLayer::line(draw::Place from, draw::Place to, std::int16_t colour, std::int16_t dash,
                     draw::Part part) {
  canvas_.line({from, to, colour, dash, part});
}

void PlotLayer::drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t colour) {
  // The empty second half of each place means that the end has a pixel but no world point, unlike
  // the places mapToPlace makes.
  line({{x1, y1}, {}}, {{x2, y2}, {}}, colour, kSolidLine, part_);
}

void PlotLayer::drawDashedLine(std::int16_t n, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                               std::int16_t y2, std::int16_t colour) {
  // Without this return, n = 0 would equal kSolidLine and come out as a solid line.
  if (n < 2) return;
  line({{x1, y1}, {}}, {{x2, y2}, {}}, colour, n, part_);
}

void PlotLayer::clearArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  canvas_.clear({{x1, y1}, {x2, y2}});
}

}  // namespace rl::plot
