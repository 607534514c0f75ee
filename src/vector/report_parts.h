// What every report-style picture is made of: white, a frame with tick
// labels outside it and a light grid inside, axis titles, a legend box at
// the right and a caption below, in one set of colours and sizes. The
// plot's report picture and the step response's both lay themselves out
// with these.
#pragma once

#include <string>
#include <vector>

#include "figure/plot_figure.h"
#include "vector/picture.h"
#include "vector/report_window.h"

namespace rl::vector::report {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGridGrey{221, 221, 221};
inline constexpr Rgb kAxisGrey{136, 136, 136};
inline constexpr Rgb kDampingGrey{150, 150, 150};
inline constexpr Rgb kOpenLoopRed{192, 0, 0};
inline constexpr Rgb kLocusBlue{31, 78, 156};
inline constexpr Rgb kSweptOrange{230, 120, 0};
inline constexpr Rgb kSketchGreen{27, 120, 55};
inline constexpr Rgb kAsymptoteGrey{110, 110, 110};
inline constexpr Rgb kDesignPurple{128, 0, 128};

inline constexpr double kLabelSize = 15.0;
inline constexpr double kTitleSize = 18.0;

// The frame on the page, and world to page. A world point's re is across
// and its im upwards (time and response for a step response).
struct Frame {
  double left, right, top, bottom;
  ReportWindow window;
  Point at(figure::WorldPoint p) const;
};

// A white page of this size with the frame at its place on it.
Picture page(double width, double height, std::string title);
Frame frameOn(const Picture& page, const ReportWindow& window);

void addText(Picture& p, Point at, std::string text, double size, Rgb colour,
             Anchor anchor = Anchor::Start, bool upright = false);
void addLine(Picture& p, std::vector<Point> points, Rgb colour, double width, double dash = 0.0);
// A world line, cut to the frame's window.
void addWorldLine(Picture& p, const Frame& f, const std::vector<figure::WorldPoint>& line,
                  Rgb colour, double width, double dash = 0.0);
// Marks at the world points inside the window.
void addMarks(Picture& p, const Frame& f, const std::vector<figure::WorldPoint>& points,
              Shape shape, double size, Rgb colour, double width);

// The grid, the ticks and their labels, and the lines re = 0 and im = 0
// where they are in the window.
void gridAndTicks(Picture& p, const Frame& f);
// The frame's outline and the titles of its two axes.
void outlineAndTitles(Picture& p, const Frame& f, const std::string& across,
                      const std::string& upwards);

// One row of the legend: a sample drawn centred on a point, and its name.
struct LegendRow {
  std::vector<Item> sample;  // drawn about (0, 0), moved to the row's place
  std::string name;
};
LegendRow markRow(Shape shape, double size, Rgb colour, double width, std::string name);
LegendRow lineRow(Rgb colour, double width, double dash, std::string name);
LegendRow letterRow(const char* letter, Rgb colour, std::string name);
void legend(Picture& p, const Frame& f, const std::vector<LegendRow>& rows);

// Caption lines under the frame, the first at the top.
void caption(Picture& p, const Frame& f, const std::vector<std::string>& lines);

// Four significant digits, as the captions and labels give numbers.
std::string shortNumber(double v);

}  // namespace rl::vector::report
