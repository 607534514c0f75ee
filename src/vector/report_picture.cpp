#include "vector/report_picture.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "vector/report_window.h"

namespace rl::vector {
namespace {

using figure::WorldPoint;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGridGrey{221, 221, 221};
constexpr Rgb kAxisGrey{136, 136, 136};
constexpr Rgb kDampingGrey{150, 150, 150};
constexpr Rgb kOpenLoopRed{192, 0, 0};
constexpr Rgb kLocusBlue{31, 78, 156};
constexpr Rgb kSweptOrange{230, 120, 0};
constexpr Rgb kSketchGreen{27, 120, 55};
constexpr Rgb kAsymptoteGrey{110, 110, 110};
constexpr Rgb kDesignPurple{128, 0, 128};

constexpr double kLabelSize = 15.0;
constexpr double kTitleSize = 18.0;
constexpr double kTickLength = 8.0;

// The frame on the page, and world to page.
struct Frame {
  double left, right, top, bottom;
  ReportWindow window;
  Point at(WorldPoint p) const {
    const double u = (p.re - window.x.min) / (window.x.max - window.x.min);
    const double v = (p.im - window.y.min) / (window.y.max - window.y.min);
    return {left + u * (right - left), bottom - v * (bottom - top)};
  }
};

void addText(Picture& p, Point at, std::string text, double size, Rgb colour,
             Anchor anchor = Anchor::Start, bool upright = false) {
  p.items.emplace_back(std::in_place_type<Text>,
                       Text{at, std::move(text), size, colour, anchor, upright});
}

void addLine(Picture& p, std::vector<Point> points, Rgb colour, double width, double dash = 0.0) {
  p.items.emplace_back(std::in_place_type<Path>, Path{std::move(points), colour, width, dash});
}

void addWorldLine(Picture& p, const Frame& f, const std::vector<WorldPoint>& line, Rgb colour,
                  double width, double dash = 0.0) {
  for (const auto& run : insideWindow(line, f.window)) {
    std::vector<Point> points;
    points.reserve(run.size());
    for (const WorldPoint& w : run) points.push_back(f.at(w));
    addLine(p, std::move(points), colour, width, dash);
  }
}

void addMarks(Picture& p, const Frame& f, const std::vector<WorldPoint>& points, Shape shape,
              double size, Rgb colour, double width) {
  for (const WorldPoint& w : points)
    if (inWindow(w, f.window))
      p.items.emplace_back(std::in_place_type<Mark>, Mark{f.at(w), shape, size, colour, width});
}

void gridAndTicks(Picture& p, const Frame& f) {
  for (double v : ticksOf(f.window.x)) {
    const double x = f.at({v, f.window.y.min}).x;
    addLine(p, {{x, f.top}, {x, f.bottom}}, kGridGrey, 1.0);
    addLine(p, {{x, f.bottom}, {x, f.bottom + kTickLength}}, kBlack, 1.0);
    addText(p, {x, f.bottom + kTickLength + 17.0}, tickLabel(v, f.window.x.decimals), kLabelSize,
            kBlack, Anchor::Middle);
  }
  for (double v : ticksOf(f.window.y)) {
    const double y = f.at({f.window.x.min, v}).y;
    addLine(p, {{f.left, y}, {f.right, y}}, kGridGrey, 1.0);
    addLine(p, {{f.left - kTickLength, y}, {f.left, y}}, kBlack, 1.0);
    addText(p, {f.left - kTickLength - 4.0, y + 5.0}, tickLabel(v, f.window.y.decimals), kLabelSize,
            kBlack, Anchor::End);
  }
  // The real and imaginary axes themselves, where they are in the window.
  addWorldLine(p, f, {{f.window.x.min, 0.0}, {f.window.x.max, 0.0}}, kAxisGrey, 1.0);
  addWorldLine(p, f, {{0.0, f.window.y.min}, {0.0, f.window.y.max}}, kAxisGrey, 1.0);
}

std::string shortNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

// Rays of damping ratio 0.1 ... 0.9 from the origin into the left half
// plane, and half circles of natural frequency at the x axis's ticks.
void dampingGrid(Picture& p, const Frame& f) {
  const ReportWindow& w = f.window;
  const double reach = std::hypot(std::max(std::fabs(w.x.min), std::fabs(w.x.max)),
                                  std::max(std::fabs(w.y.min), std::fabs(w.y.max)));
  for (int k = 1; k <= 9; ++k) {
    const double zeta = k / 10.0;
    const double wn = std::sqrt(1.0 - zeta * zeta);
    for (double side : {1.0, -1.0}) {
      const std::vector<WorldPoint> ray = {{0.0, 0.0}, {-zeta * reach, side * wn * reach}};
      addWorldLine(p, f, ray, kDampingGrey, 1.0, 3.0);
      const auto runs = insideWindow(ray, w);
      if (side > 0.0 && !runs.empty()) {
        const Point end = f.at(runs.back().back());
        addText(p, {end.x + 3.0, end.y + 14.0}, shortNumber(zeta), 12.0, kDampingGrey);
      }
    }
  }
  const double step = w.x.step;
  for (int k = 1; k * step <= reach && k <= 60; ++k) {
    const double r = k * step;
    std::vector<WorldPoint> arc;
    for (int i = 0; i <= 90; ++i) {
      const double a = std::numbers::pi / 2.0 + std::numbers::pi * i / 90.0;
      arc.push_back({r * std::cos(a), r * std::sin(a)});
    }
    addWorldLine(p, f, arc, kDampingGrey, 1.0, 3.0);
    if (inWindow({-r, 0.0}, w)) {
      const Point at = f.at({-r, 0.0});
      addText(p, {at.x + 3.0, at.y + 14.0}, shortNumber(r), 12.0, kDampingGrey);
    }
  }
}

void asymptotes(Picture& p, const Frame& f, const figure::PlotFigure& fig) {
  const ReportWindow& w = f.window;
  const double reach = 4.0 * (w.x.max - w.x.min + w.y.max - w.y.min);
  for (const figure::Asymptote& a : fig.asymptotes) {
    const double t = a.angleDeg * std::numbers::pi / 180.0;
    addWorldLine(p, f, {{a.centroid, 0.0}, {a.centroid + reach * std::cos(t), reach * std::sin(t)}},
                 kAsymptoteGrey, 1.2, 8.0);
  }
}

void sketchLetters(Picture& p, const Frame& f, const std::vector<WorldPoint>& points,
                   const char* letter) {
  for (const WorldPoint& w : points) {
    if (!inWindow(w, f.window)) continue;
    const Point at = f.at(w);
    addText(p, {at.x, at.y - 8.0}, letter, kTitleSize, kSketchGreen, Anchor::Middle);
    p.items.emplace_back(std::in_place_type<Mark>, Mark{at, Shape::Dot, 5.0, kSketchGreen, 1.0});
  }
}

struct LegendEntry {
  enum Kind {
    Pole,
    Zero,
    Swept,
    Branch,
    Asymptote,
    Break,
    Crossing,
    Damping,
    DesignTarget,
    DesignBranch
  } kind;
  std::string name;
};

std::vector<LegendEntry> legendOf(const figure::PlotFigure& fig) {
  std::vector<LegendEntry> e;
  e.push_back({LegendEntry::Pole, "open-loop poles"});
  if (!fig.zeros.empty()) e.push_back({LegendEntry::Zero, "open-loop zeros"});
  e.push_back({LegendEntry::Swept, "closed-loop poles"});
  if (!fig.branches.empty()) e.push_back({LegendEntry::Branch, "traced branches"});
  if (fig.sketchMarks && !fig.asymptotes.empty())
    e.push_back({LegendEntry::Asymptote, "asymptotes"});
  if (fig.sketchMarks && !fig.breakPoints.empty())
    e.push_back({LegendEntry::Break, "break points"});
  if (fig.sketchMarks && !fig.crossings.empty())
    e.push_back({LegendEntry::Crossing, "axis crossings"});
  if (fig.dampingGrid) e.push_back({LegendEntry::Damping, "damping grid"});
  if (!fig.designTargets.empty()) e.push_back({LegendEntry::DesignTarget, "design targets"});
  if (!fig.designBranches.empty()) e.push_back({LegendEntry::DesignBranch, "designed locus"});
  return e;
}

void legendSample(Picture& p, LegendEntry::Kind kind, Point c) {
  const std::vector<Point> across = {{c.x - 14.0, c.y}, {c.x + 14.0, c.y}};
  switch (kind) {
    case LegendEntry::Pole:
      p.items.emplace_back(std::in_place_type<Mark>,
                           Mark{c, Shape::Cross, 12.0, kOpenLoopRed, 2.0});
      return;
    case LegendEntry::Zero:
      p.items.emplace_back(std::in_place_type<Mark>,
                           Mark{c, Shape::Circle, 12.0, kOpenLoopRed, 2.0});
      return;
    case LegendEntry::Swept:
      p.items.emplace_back(std::in_place_type<Mark>, Mark{c, Shape::Dot, 5.0, kSweptOrange, 1.0});
      return;
    case LegendEntry::Branch:
      addLine(p, across, kLocusBlue, 1.8);
      return;
    case LegendEntry::Asymptote:
      addLine(p, across, kAsymptoteGrey, 1.2, 8.0);
      return;
    case LegendEntry::Damping:
      addLine(p, across, kDampingGrey, 1.0, 3.0);
      return;
    case LegendEntry::Break:
      addText(p, {c.x, c.y + 6.0}, "B", kTitleSize, kSketchGreen, Anchor::Middle);
      return;
    case LegendEntry::Crossing:
      addText(p, {c.x, c.y + 6.0}, "C", kTitleSize, kSketchGreen, Anchor::Middle);
      return;
    case LegendEntry::DesignTarget:
      p.items.emplace_back(std::in_place_type<Mark>,
                           Mark{c, Shape::Plus, 14.0, kDesignPurple, 2.0});
      return;
    case LegendEntry::DesignBranch:
      addLine(p, across, kDesignPurple, 1.8, 6.0);
      return;
  }
}

void legend(Picture& p, const Frame& f, const figure::PlotFigure& fig) {
  const std::vector<LegendEntry> entries = legendOf(fig);
  const double left = f.right + 24.0, top = f.top, row = 28.0;
  p.items.emplace_back(
      std::in_place_type<Box>,
      Box{{left, top}, p.width - left - 12.0, row * entries.size() + 12.0, kWhite, true, kBlack});
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double y = top + 6.0 + row * (i + 0.5);
    legendSample(p, entries[i].kind, {left + 24.0, y});
    addText(p, {left + 48.0, y + 5.0}, entries[i].name, 14.0, kBlack);
  }
}

std::string gainText(const figure::PlotFigure& fig) {
  if (fig.gains == 0) return "no gains swept";
  if (fig.gains == 1) return "K = " + shortNumber(fig.firstGain) + " (1 gain)";
  return "K = " + shortNumber(fig.firstGain) + " to " + shortNumber(fig.lastGain) + " (" +
         std::to_string(fig.gains) + " gains)";
}

}  // namespace

Picture reportPicture(const figure::PlotFigure& fig, double width, double height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.background = kWhite;
  p.title = fig.openLoop;
  const Frame f{110.0, width - 330.0, 40.0, height - 170.0, reportWindow(fig)};

  gridAndTicks(p, f);
  if (fig.dampingGrid) dampingGrid(p, f);
  if (fig.sketchMarks) asymptotes(p, f, fig);
  for (const auto& branch : fig.branches) addWorldLine(p, f, branch, kLocusBlue, 1.8);
  for (const auto& branch : fig.designBranches) addWorldLine(p, f, branch, kDesignPurple, 1.8, 6.0);
  addMarks(p, f, fig.closedLoop, Shape::Dot, 5.0, kSweptOrange, 1.0);
  if (fig.sketchMarks) {
    sketchLetters(p, f, fig.breakPoints, "B");
    sketchLetters(p, f, fig.crossings, "C");
  }
  addMarks(p, f, fig.poles, Shape::Cross, 12.0, kOpenLoopRed, 2.0);
  addMarks(p, f, fig.zeros, Shape::Circle, 12.0, kOpenLoopRed, 2.0);
  addMarks(p, f, fig.designTargets, Shape::Plus, 14.0, kDesignPurple, 2.0);
  addLine(
      p,
      {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}},
      kBlack, 1.5);

  addText(p, {(f.left + f.right) / 2.0, f.bottom + 64.0}, "Real axis", kTitleSize, kBlack,
          Anchor::Middle);
  addText(p, {f.left - 78.0, (f.top + f.bottom) / 2.0}, "Imaginary axis", kTitleSize, kBlack,
          Anchor::Middle, true);
  legend(p, f, fig);
  addText(p, {f.left, height - 56.0}, fig.openLoop, kTitleSize, kBlack);
  addText(p, {f.left, height - 28.0}, gainText(fig), kTitleSize, kBlack);
  return p;
}

}  // namespace rl::vector
