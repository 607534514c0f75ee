// The plotting layer: screen modes and per-mode geometry, pixels, lines and
// text cells over the display adapter; the plot frame, world window and pen;
// marked and joined point sets; axes with ticks and numeric labels.
//
// Pixel positions: x counts columns from the left, y counts rows upward from
// the bottom row (the adapter's row is topPixelRow - y). Every operation takes
// 16-bit integers and single-precision reals; positions computed on the way
// (tick ends, label cells, markers near the 16-bit limits) are held wider and
// saturated to 16 bits when handed on, so nothing wraps around.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "adapter/display_adapter.h"
#include "plot/drawing_tap.h"
#include "plot/frame_reporter.h"
#include "plot/pen.h"
#include "plot/screen_mode.h"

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
  std::int16_t leftColumn = 0;
  std::int16_t rightColumn = 0;
  std::int16_t bottomRow = 0;
  std::int16_t topRow = 0;
  float xOrigin = 0.0f;
  float yOrigin = 0.0f;
  float xOffset = 0.0f;
  float xScale = 0.0f;
  float yOffset = 0.0f;
  float yScale = 0.0f;
};

// How setUpFrame finds the y scale, and what it hands back in aspectOption.
inline constexpr std::int16_t kIndependentScales = 0;  // any value but kAspectScaling
inline constexpr std::int16_t kAspectScaling = 1;      // the window's top follows from its width
inline constexpr std::int16_t kTopLowered = -1;        // aspect scaling lowered the top
inline constexpr std::int16_t kFrameRefused = -2;      // a check failed; its message was written

// The plot area in pixels, the world window shown in it, the point where the
// axes cross and how the y scale is found. With kAspectScaling one world unit
// of x is as long on the screen as yOverX units of y, on a screen whose
// width-to-height ratio is `aspect`.
struct FrameRequest {
  std::int16_t leftColumn = 0;
  std::int16_t rightColumn = 0;
  std::int16_t bottomRow = 0;
  std::int16_t topRow = 0;
  float xMin = 0.0f;
  float xMax = 0.0f;
  float yMin = 0.0f;
  float yMax = 0.0f;
  float xOrigin = 0.0f;
  float yOrigin = 0.0f;
  std::int16_t aspectOption = kIndependentScales;
  float yOverX = 1.5f;
  float aspect = 1.51f;
};

// The request's aspectOption, or kTopLowered or kFrameRefused; and the top
// of the window, the request's unless aspect scaling computed it.
struct FrameOutcome {
  std::int16_t aspectOption = kIndependentScales;
  float yMax = 0.0f;
};

// Which major ticks of an axis carry their value: none, every tick but the
// crossing point, or every tick and the crossing point too.
enum class AxisLabels : std::int16_t { None = 0, Ticks = 1, TicksAndOrigin = -1 };

class PlotLayer {
 public:
  PlotLayer(adapter::DisplayAdapter& display, FrameReporter& reporter)
      : display_(display), reporter_(reporter) {}

  // --- screen modes, pixels, lines, text cells ---
  void setScreenMode(ScreenMode mode);
  void setScreenColours(std::int16_t background, std::int16_t palette);
  void setVideoMode(ScreenMode mode);
  void putDot(std::int16_t x, std::int16_t y, std::int16_t colour);
  void getDot(std::int16_t x, std::int16_t y, std::int16_t& colour);
  void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::int16_t colour);
  void drawDashedLine(std::int16_t n, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::int16_t colour);
  void setCursor(std::int16_t column, std::int16_t row);
  void writeCells(std::int16_t character, std::int16_t colour, std::int16_t count);
  std::int16_t topPixelRow() const { return topPixelRow_; }

  // --- plot frame and graphic text ---
  // Stores the area and the crossing point, resets the pen and, when the
  // checks pass, the scales. A failed check writes its message and returns
  // kFrameRefused; the scales it had not reached keep their older values.
  FrameOutcome setUpFrame(const FrameRequest& request);
  // Draws the first n characters of text (n is limited to its length).
  void drawText(std::int16_t n, std::string_view text, std::int16_t colour, std::int16_t x,
                std::int16_t y, std::int16_t direction);
  void copyCellToPixels(std::int16_t column, std::int16_t row, std::int16_t x, std::int16_t y);
  void drawNumber(std::int16_t x, std::int16_t y, float& value, std::int16_t decimals);
  static void leadingDigits(float value, std::array<std::int16_t, 8>& digits);

  // --- point sets ---
  void plotPoints(Join join, std::int16_t n, std::span<const float> x, std::span<const float> y);

  // --- axes and pen ---
  void drawXAxis(float xstart, float xend, float xtick, std::int16_t nminor, AxisLabels labels,
                 std::int16_t ndec);
  void drawYAxis(float ystart, float yend, float ytick, std::int16_t nminor, AxisLabels labels,
                 std::int16_t ndec);
  void setPen(std::int16_t style, std::int16_t colour, std::int16_t marker,
              std::int16_t markerColour);

  // World to pixel: trunc(v * scale + offset) evaluated without rounding in
  // between, saturated to 16 bits; infinities saturate, NaN gives -32768.
  std::int16_t columnOf(float x) const;
  std::int16_t yOf(float y) const;

  // State, for inspection.
  ScreenMode screenMode() const { return mode_; }
  const ModeTable& modeTable() const { return table_; }
  bool tablesLoaded() const { return tablesLoaded_; }
  ModeRow currentRow() const;
  const PlotFrame& frame() const { return frame_; }
  const Pen& pen() const { return pen_; }
  adapter::DisplayAdapter& display() { return display_; }
  // Told everything the layer draws from now on; null for no one.
  void setDrawingTap(DrawingTap* tap) { tap_ = tap; }

 private:
  void dot(int x, int y, int colour) { display_.writePixel(x, topPixelRow_ - y, colour); }
  int dotAt(int x, int y) const { return display_.readPixel(x, topPixelRow_ - y); }
  std::int16_t scratchColumn() const { return codeOf(mode_) <= 5 ? 39 : 79; }
  void drawTextCharacter(char c, std::int16_t colour, int x, int y);
  // Tells the display which character went to the cell whose lower-left
  // corner is (x, y), for presenters that show text as text.
  void reportText(int x, int y, unsigned char c, std::int16_t colour);
  bool directGlyphs(const ModeRow& row) const;
  bool mapPoint(float x, float y, std::int16_t& c, std::int16_t& r) const;
  void marker(int c, int r);
  bool markWithCharacters(int count, std::span<const float> x, std::span<const float> y);
  void label(float p, int x, int y, std::int16_t ndec);

  adapter::DisplayAdapter& display_;
  FrameReporter& reporter_;
  ScreenMode mode_{};
  std::int16_t topPixelRow_ = 199;
  ModeTable table_{};
  bool tablesLoaded_ = false;
  PlotFrame frame_{};
  Pen pen_{};
  DrawingTap* tap_ = nullptr;
};

// Saturates a wide position to the 16-bit range.
inline std::int16_t saturateTo16Bits(long long v) {
  return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

}  // namespace rl::plot
