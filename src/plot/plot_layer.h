// The plotting layer: screen modes and per-mode geometry, pixels, lines and
// text cells over the display adapter; the plot frame, world window and pen;
// marked and joined point sets; axes with ticks and numeric labels.
//
// Pixel positions: x counts columns from the left, y counts rows upward from
// the bottom row (the adapter's row is maxrow - y). Every operation takes
// 16-bit integers and single-precision reals; positions computed on the way
// (tick ends, label cells, markers near the 16-bit limits) are held wider and
// saturated to 16 bits when handed on, so nothing wraps around.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "adapter/display_adapter.h"
#include "plot/frame_reporter.h"

namespace rl::plot {

struct ModeRow {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t cellWidth = 0;
  std::int16_t cellHeight = 0;
};

// Rows for mode codes 1 to 16 (slot 0 is code 1).
using ModeTable = std::array<ModeRow, 16>;

struct PlotFrame {
  std::int16_t icol1 = 0;
  std::int16_t icol2 = 0;
  std::int16_t irow1 = 0;
  std::int16_t irow2 = 0;
  float xorig = 0.0f;
  float yorig = 0.0f;
  float xoffset = 0.0f;
  float xscale = 0.0f;
  float yoffset = 0.0f;
  float yscale = 0.0f;
};

struct Pen {
  std::int16_t style = 0;
  std::int16_t colour = 0;
  std::int16_t marker = 0;
  std::int16_t markerColour = 0;
};

class PlotLayer {
 public:
  PlotLayer(adapter::DisplayAdapter& display, FrameReporter& reporter)
      : display_(display), reporter_(reporter) {}

  // --- qsmode: modes, pixels, lines, text cells ---
  void qsmode(std::int16_t code);
  void scrcolor(std::int16_t background, std::int16_t palette);
  void setvmode(std::int16_t code);
  void putdot(std::int16_t x, std::int16_t y, std::int16_t colour);
  void getdot(std::int16_t x, std::int16_t y, std::int16_t& colour);
  void drawline(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::int16_t colour);
  void dashline(std::int16_t n, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::int16_t colour);
  void setcursor(std::int16_t column, std::int16_t row);
  void putcell(std::int16_t character, std::int16_t colour, std::int16_t count);
  std::int16_t maxrow() const { return maxrow_; }

  // --- aplot: frame set-up and graphic text ---
  void aplot(std::int16_t icol1, std::int16_t icol2, std::int16_t irow1, std::int16_t irow2,
             float xmin, float xmax, float ymin, float& ymax, float xorig, float yorig,
             std::int16_t& iopt, float yoverx, float aspect);
  // Draws the first n characters of text (n is limited to its length).
  void gtext(std::int16_t n, std::string_view text, std::int16_t colour, std::int16_t x,
             std::int16_t y, std::int16_t direction);
  void cellcopy(std::int16_t column, std::int16_t row, std::int16_t x, std::int16_t y);
  void gnumber(std::int16_t x, std::int16_t y, float& value, std::int16_t decimals);
  static void numdigits(float value, std::array<std::int16_t, 8>& digits);

  // --- a3all: point sets ---
  void plotxy(std::int16_t join, std::int16_t n, std::span<const float> x,
              std::span<const float> y);

  // --- a5all: axes and pen ---
  void xaxis(float xstart, float xend, float xtick, std::int16_t nminor, std::int16_t label,
             std::int16_t ndec);
  void yaxis(float ystart, float yend, float ytick, std::int16_t nminor, std::int16_t label,
             std::int16_t ndec);
  void setpen(std::int16_t style, std::int16_t colour, std::int16_t marker,
              std::int16_t markerColour);

  // World to pixel: trunc(v * scale + offset) evaluated without rounding in
  // between, saturated to 16 bits; infinities saturate, NaN gives -32768.
  std::int16_t columnOf(float x) const;
  std::int16_t yOf(float y) const;

  // State, for inspection.
  std::int16_t modeCode() const { return modeCode_; }
  const ModeTable& modeTable() const { return table_; }
  bool tablesLoaded() const { return tablesLoaded_; }
  ModeRow currentRow() const;
  const PlotFrame& frame() const { return frame_; }
  const Pen& pen() const { return pen_; }
  adapter::DisplayAdapter& display() { return display_; }

 private:
  void dot(int x, int y, int colour) { display_.writePixel(x, maxrow_ - y, colour); }
  int dotAt(int x, int y) const { return display_.readPixel(x, maxrow_ - y); }
  std::int16_t scratchColumn() const { return modeCode_ <= 5 ? 39 : 79; }
  void gchar(char c, std::int16_t colour, int x, int y);
  // Tells the display which character went to the cell whose lower-left
  // corner is (x, y), for presenters that show text as text.
  void reportText(int x, int y, unsigned char c, std::int16_t colour);
  bool directGlyphs(const ModeRow& row) const;
  std::span<const std::uint8_t> glyphOf(unsigned char c) const;
  bool mapPoint(float x, float y, std::int16_t& c, std::int16_t& r) const;
  void marker(int c, int r);
  void label(float p, int x, int y, std::int16_t ndec);

  adapter::DisplayAdapter& display_;
  FrameReporter& reporter_;
  std::int16_t modeCode_ = 0;
  std::int16_t maxrow_ = 199;
  ModeTable table_{};
  bool tablesLoaded_ = false;
  PlotFrame frame_{};
  Pen pen_{};
};

// Saturates a wide position to the 16-bit range.
inline std::int16_t sat16(long long v) {
  return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

}  // namespace rl::plot
