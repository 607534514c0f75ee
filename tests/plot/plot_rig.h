// A plotting layer over a fresh emulated display, with its check messages
// and the drawing description of the current picture recorded, and helpers
// that read the screen in the layer's coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/display_adapter.h"
#include "adapter/font.h"
#include "draw/fanout.h"
#include "draw/recording.h"
#include "draw/text_cells.h"
#include "plot/frame_reporter.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"

namespace rl::testing {

// One console record as the reporter received it.
struct FrameRecord {
  std::string form;  // "A", "I5", "I4" or "E14.6"
  std::string text;
  double value = 0;
  bool operator==(const FrameRecord&) const = default;
};

inline void PrintTo(const FrameRecord& r, std::ostream* os) {
  *os << r.form << " \"" << r.text << "\" " << r.value;
}

class RecordingReporter : public plot::FrameReporter {
 public:
  void text(std::string_view text) override { records.push_back({"A", std::string(text), 0}); }
  void textI5(std::string_view text, std::int16_t v) override {
    records.push_back({"I5", std::string(text), static_cast<double>(v)});
  }
  void textI4(std::string_view text, std::int16_t v) override {
    records.push_back({"I4", std::string(text), static_cast<double>(v)});
  }
  void textE14_6(std::string_view text, float v) override {
    records.push_back({"E14.6", std::string(text), static_cast<double>(v)});
  }
  std::vector<FrameRecord> records;
};

struct PlotRig {
  adapter::DisplayAdapter display;
  RecordingReporter reporter;
  plot::DisplayCanvas screen{display};
  draw::Recording recording;
  draw::TextCells textCells;
  draw::Fanout canvas;
  plot::PlotLayer plot{canvas, reporter};

  explicit PlotRig(std::int16_t code = 16) {
    canvas.add(&screen);
    canvas.add(&recording);
    canvas.add(&textCells);
    plot.setScreenMode(plot::ScreenMode{code});
  }
  PlotRig(const PlotRig&) = delete;
  PlotRig& operator=(const PlotRig&) = delete;

  // The recorded items of one kind, in order.
  template <class T>
  std::vector<T> recorded() const {
    std::vector<T> out;
    for (const draw::Item& item : recording.items())
      if (const T* t = std::get_if<T>(&item)) out.push_back(*t);
    return out;
  }

  // The colour at pixel (x, y), y counted upward from the bottom row.
  int at(int x, int y) const { return display.pixel(x, plot.topPixelRow() - y); }
  void fill(int x0, int y0, int w, int h, int colour) {
    for (int x = x0; x < x0 + w; ++x)
      for (int y = y0; y < y0 + h; ++y) display.writePixel(x, plot.topPixelRow() - y, colour);
  }
  // Lit pixels (colour not 0) of the whole screen, as (x, y) upward.
  std::vector<std::pair<int, int>> lit() const {
    std::vector<std::pair<int, int>> out;
    for (int row = 0; row < display.height(); ++row)
      for (int x = 0; x < display.width(); ++x)
        if (display.pixel(x, row) != 0) out.emplace_back(x, plot.topPixelRow() - row);
    return out;
  }
  // Every pixel of the screen has colour 0.
  bool blank() const {
    for (std::uint8_t p : display.pixels())
      if (p != 0) return false;
    return true;
  }
  // A frame over the rectangle and window, the axes crossing at the origin,
  // scales independent.
  static plot::FrameRequest request(std::int16_t c1, std::int16_t c2, std::int16_t r1,
                                    std::int16_t r2, float xmin, float xmax, float ymin,
                                    float ymax) {
    return {.leftColumn = c1,
            .rightColumn = c2,
            .bottomRow = r1,
            .topRow = r2,
            .xMin = xmin,
            .xMax = xmax,
            .yMin = ymin,
            .yMax = ymax};
  }
  void frame(std::int16_t c1, std::int16_t c2, std::int16_t r1, std::int16_t r2, float xmin,
             float xmax, float ymin, float ymax) {
    plot.setUpFrame(request(c1, c2, r1, r2, xmin, xmax, ymin, ymax));
  }

  // The cell whose lower-left corner is (x, y) shows character c: glyph
  // pixels in colour, the rest 0. The glyph bits come from the font.
  ::testing::AssertionResult cellShows(int x, int y, char c, int colour) const {
    const int ch = plot.currentRow().cellHeight;
    const auto code = static_cast<unsigned char>(c);
    const std::span<const std::uint8_t> glyph = adapter::glyphFor(code, ch);
    for (int g = 0; g < ch; ++g)
      for (int i = 0; i < 8; ++i) {
        const int want = (glyph[static_cast<std::size_t>(g)] & (0x80 >> i)) ? colour : 0;
        const int px = x + i;
        const int py = y + ch - 1 - g;
        if (at(px, py) != want)
          return ::testing::AssertionFailure()
                 << "cell '" << c << "' at (" << x << ", " << y << "): pixel (" << px << ", " << py
                 << ") is " << at(px, py) << ", expected " << want;
      }
    return ::testing::AssertionSuccess();
  }
  // The characters of `cells` cells in a row from lower-left corner (x, y),
  // each read back as the label character whose glyph the cell shows in
  // colour 7 (a blank cell reads as a blank; anything else as '?').
  std::string textAt(int x, int y, int cells) const {
    std::string text;
    const int cw = plot.currentRow().cellWidth;
    for (int k = 0; k < cells; ++k) {
      char shown = '?';
      for (char c : std::string_view(" -.0123456789"))
        if (cellShows(x + k * cw, y, c, 7)) shown = c;
      text += shown;
    }
    return text;
  }
  // Every pixel of the w x h block at (x, y) has the colour.
  ::testing::AssertionResult blockIs(int x, int y, int w, int h, int colour) const {
    for (int i = x; i < x + w; ++i)
      for (int j = y; j < y + h; ++j)
        if (at(i, j) != colour)
          return ::testing::AssertionFailure()
                 << "pixel (" << i << ", " << j << ") is " << at(i, j) << ", expected " << colour;
    return ::testing::AssertionSuccess();
  }
};

}  // namespace rl::testing
