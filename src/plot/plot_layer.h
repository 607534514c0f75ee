// The plotting layer: screen modes and per-mode geometry, lines and text;
// the plot frame, world window and pen; marked and joined point sets; axes
// with ticks and numeric labels. It decides what is drawn and where, and
// draws it through the drawing description (draw/canvas.h): the emulated
// display (DisplayCanvas) paints the pixels, other back-ends what they show.
//
// Pixel positions: x counts columns from the left, y counts rows upward from
// the bottom row (the screen's row is topPixelRow - y). Every operation takes
// 16-bit integers and single-precision reals; positions computed on the way
// (tick ends, label cells, markers near the 16-bit limits) are held wider and
// saturated to 16 bits when handed on, so nothing wraps around.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "draw/canvas.h"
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

// The plot area, the crossing point of the axes and the world-to-pixel
// scales, as the drawing description hands them to its back-ends.
using PlotFrame = draw::Frame;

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

// World to pixel through a frame, as the plot maps every point: defined
// here, as a long sweep maps every marker through them (on its worker
// threads too, with a copy of the frame).
inline double xScaled(const PlotFrame& f, float x) {
  return static_cast<double>(x) * f.xScale + static_cast<double>(f.xOffset);
}
inline double yScaled(const PlotFrame& f, float y) {
  return static_cast<double>(y) * f.yScale + static_cast<double>(f.yOffset);
}
inline std::int16_t pixelOf(double v) {
  if (std::isnan(v) || v <= -32768.0) return -32768;
  if (v >= 32767.0) return 32767;
  return static_cast<std::int16_t>(v);
}
// A point whose mapped position is not a number (a NaN coordinate, or an
// infinity times a zero scale) has no pixel: false, and `place` is kept.
inline bool mapToPlace(const PlotFrame& f, float x, float y, draw::Place& place) {
  const double u = xScaled(f, x);
  const double v = yScaled(f, y);
  if (std::isnan(u) || std::isnan(v)) return false;
  place = {{pixelOf(u), pixelOf(v)}, draw::World{x, y}};
  return true;
}

class PlotLayer {
 public:
  PlotLayer(draw::Canvas& canvas, FrameReporter& reporter) : canvas_(canvas), reporter_(reporter) {}

  // --- screen modes, lines ---
  // A new, cleared picture in the mode.
  void setScreenMode(ScreenMode mode);
  void setScreenColours(std::int16_t background, std::int16_t palette);
  void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::int16_t colour);
  // Dashes of n pixels (see draw::Line); nothing for n below 2.
  void drawDashedLine(std::int16_t n, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::int16_t colour);
  // The rectangle between the corners, both included, set to colour 0.
  void clearArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
  std::int16_t topPixelRow() const { return topPixelRow_; }
  // What the lines, markers and text drawn from now on are, for the
  // back-ends (the axes name their own parts).
  void setPart(draw::Part part) { part_ = part; }
  draw::Part part() const { return part_; }

  // --- plot frame and graphic text ---
  // Stores the area and the crossing point, resets the pen and, when the
  // checks pass, the scales. A failed check writes its message and returns
  // kFrameRefused; the scales it had not reached keep their older values.
  FrameOutcome setUpFrame(const FrameRequest& request);
  // Draws the first n characters of text (n is limited to its length).
  void drawText(std::int16_t n, std::string_view text, std::int16_t colour, std::int16_t x,
                std::int16_t y, std::int16_t direction);
  void drawNumber(std::int16_t x, std::int16_t y, float& value, std::int16_t decimals);
  static void leadingDigits(float value, std::array<std::int16_t, 8>& digits);

  // --- point sets ---
  void plotPoints(Join join, std::int16_t n, std::span<const float> x, std::span<const float> y);
  // The markers a MarkersOnly plotPoints of the places' world points draws,
  // from places mapped ahead by mapToPlace through this plot's frame (the
  // points without a pixel left out).
  void markPlaces(std::span<const draw::Place> at);
  // False when nothing the plot draws on is seen (no back-end).
  bool drawsAnything() const { return canvas_.drawsAnything(); }

  // --- axes and pen ---
  void drawXAxis(float xstart, float xend, float xtick, std::int16_t nminor, AxisLabels labels,
                 std::int16_t ndec);
  void drawYAxis(float ystart, float yend, float ytick, std::int16_t nminor, AxisLabels labels,
                 std::int16_t ndec);
  void setPen(std::int16_t style, std::int16_t colour, std::int16_t marker,
              std::int16_t markerColour);

  // World to pixel: trunc(v * scale + offset) evaluated without rounding in
  // between, saturated to 16 bits; infinities saturate, NaN gives -32768.
  std::int16_t columnOf(float x) const { return pixelOf(xScaled(frame_, x)); }
  std::int16_t yOf(float y) const { return pixelOf(yScaled(frame_, y)); }

  // State, for inspection.
  ScreenMode screenMode() const { return mode_; }
  const ModeTable& modeTable() const { return table_; }
  bool tablesLoaded() const { return tablesLoaded_; }
  ModeRow currentRow() const;
  const PlotFrame& frame() const { return frame_; }
  const Pen& pen() const { return pen_; }

 private:
  void setVideoMode(ScreenMode mode);
  FrameOutcome checkedFrame(const FrameRequest& request);
  void line(draw::Place from, draw::Place to, std::int16_t colour, std::int16_t dash,
            draw::Part part);
  void number(std::int16_t x, std::int16_t y, float& value, std::int16_t decimals,
              std::optional<draw::World> anchor, draw::Part part);
  bool mapPoint(float x, float y, draw::Place& place) const {
    return mapToPlace(frame_, x, y, place);
  }
  std::int16_t markerCode() const;
  void markPoints(int count, std::span<const float> x, std::span<const float> y);
  void label(float p, int x, int y, std::int16_t ndec, draw::World anchor);

  draw::Canvas& canvas_;
  FrameReporter& reporter_;
  ScreenMode mode_{};
  std::int16_t topPixelRow_ = 199;
  ModeTable table_{};
  bool tablesLoaded_ = false;
  PlotFrame frame_{};
  Pen pen_{};
  draw::Part part_ = draw::Part::Unnamed;
  // Where a point set's markers are gathered for one call; kept here so
  // that a set of one point (a sweep's gain) prepares no room for 128.
  std::array<draw::Place, 128> batch_{};
};

using draw::saturateTo16Bits;

}  // namespace rl::plot
