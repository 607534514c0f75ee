// The sketching rules on the plot: asymptote rays clipped to the window, and
// where their dashes and the break and crossing markers land on the screen,
// found from the frame's own world-to-pixel mapping.
#include "view/sketch_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "plot/plot_rig.h"
#include "problem/open_loop.h"
#include "support/ega_frame.h"
#include "support/polynomial_setup.h"

namespace rl::view {
namespace {

using testing::PlotRig;
using testing::set;
using testing::setProblem;

// ------------------------------------------------------------ clipRay

struct ClipCase {
  const char* name;
  double x0, y0, angle;
  float xMin, xMax, yMin, yMax;
  bool hits;
  float x1, y1, x2, y2;  // expected ends when it hits
};

const float kSqrt3 = std::sqrt(3.0f);

const std::vector<ClipCase> kClipCases = {
    // From -1 at 60 degrees the ray leaves through the top, y = 2, at
    // x = -1 + 2/sqrt(3).
    {"LeavesThroughTheTop", -1, 0, 60, -3, 1, -2, 2, true, -1, 0, -1 + 2 / kSqrt3, 2},
    {"LeavesThroughTheLeftAlongTheAxis", -1, 0, 180, -3, 1, -2, 2, true, -1, 0, -3, 0},
    {"LeavesThroughTheBottom", -1, 0, -60, -3, 1, -2, 2, true, -1, 0, -1 + 2 / kSqrt3, -2},
    // From -1 at 30 degrees it meets the right edge x = 1 at y = 2/sqrt(3).
    {"LeavesThroughTheRight", -1, 0, 30, -3, 1, -2, 2, true, -1, 0, 1, 2 / kSqrt3},
    {"CentroidLeftOfTheWindowCrossesIt", -5, 0, 0, -3, 1, -2, 2, true, -3, 0, 1, 0},
    {"CentroidLeftOfTheWindowPointingAway", -5, 0, 180, -3, 1, -2, 2, false, 0, 0, 0, 0},
    // From -5 at 45 degrees the ray is at y = 2 already at x = -3: it passes
    // the corner (-3, 2) only, then runs above the window.
    {"RayAboveTheWindowMissesIt", -5, 0, 45, -3, 1, -1, 1, false, 0, 0, 0, 0},
    {"EmptyWindowGivesNothing", 0, 0, 90, 1, 1, -1, 1, false, 0, 0, 0, 0},
    {"NotANumberGivesNothing", std::nan(""), 0, 90, -3, 1, -1, 1, false, 0, 0, 0, 0},
};

class ClipRayTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipRayTest, KeepsThePartInsideTheWindow) {
  const ClipCase& c = GetParam();
  const auto seg = clipRay(c.x0, c.y0, c.angle, c.xMin, c.xMax, c.yMin, c.yMax);
  ASSERT_EQ(seg.has_value(), c.hits);
  if (!seg) return;
  EXPECT_NEAR(seg->x[0], c.x1, 1e-6);
  EXPECT_NEAR(seg->y[0], c.y1, 1e-6);
  EXPECT_NEAR(seg->x[1], c.x2, 1e-6);
  EXPECT_NEAR(seg->y[1], c.y2, 1e-6);
  for (int k = 0; k < 2; ++k) {
    EXPECT_GE(seg->x[k], c.xMin);
    EXPECT_LE(seg->x[k], c.xMax);
    EXPECT_GE(seg->y[k], c.yMin);
    EXPECT_LE(seg->y[k], c.yMax);
  }
}

INSTANTIATE_TEST_SUITE_P(Rays, ClipRayTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ pixels

constexpr int kColour = 13;

struct Pixel {
  int column, row;  // display row, counted from the top
};

// A 640x350 frame over the window, blank, with G = 1/(s(s+1)(s+2)) typed
// unfactored and unity feedback.
struct SketchScreen {
  SketchScreen(float xMin, float xMax, float yMin, float yMax) {
    setProblem(problem, {1}, {1, 3, 2, 0});
    window.xMin = xMin, window.xMax = xMax, window.yMin = yMin, window.yMax = yMax;
    frame(rig);
  }
  void frame(PlotRig& r) {
    r.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
    float yMax = window.yMax;
    r.plot.setUpFrame(testing::egaFrame(window.xMin, window.xMax, window.yMin, yMax));
  }
  Pixel at(float x, float y) const {
    return {rig.plot.columnOf(x), rig.plot.topPixelRow() - rig.plot.yOf(y)};
  }
  std::vector<Pixel> lit(const PlotRig& r) const {
    std::vector<Pixel> out;
    for (int row = 0; row < r.display.height(); ++row)
      for (int c = 0; c < r.display.width(); ++c)
        if (r.display.readPixel(c, row) == kColour) out.push_back({c, row});
    return out;
  }
  PlotRig rig;
  problem::Problem problem;
  problem::PlotWindow window;
};

double distanceToSegment(Pixel p, Pixel a, Pixel b) {
  const double dx = b.column - a.column, dy = b.row - a.row;
  const double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((p.column - a.column) * dx + (p.row - a.row) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.column - (a.column + t * dx), p.row - (a.row + t * dy));
}

struct Ray {
  Pixel from, to;
};

TEST(SketchMarks, DashedAsymptotesAndMarkersLandWhereTheMappingPutsThem) {
  // Window -3..1 by -2..2: the break point -0.4226 and the crossings +-j1.4142
  // lie inside; the asymptotes from -1 leave through the top, the left edge
  // and the bottom.
  SketchScreen s(-3.0f, 1.0f, -2.0f, 2.0f);
  drawSketchMarks(s.rig.plot, s.window, problem::sketchOf(s.problem), kColour);

  const float exitX = -1.0f + 2.0f / kSqrt3;
  const std::vector<Ray> rays = {
      {s.at(-1, 0), s.at(exitX, 2)}, {s.at(-1, 0), s.at(-3, 0)}, {s.at(-1, 0), s.at(exitX, -2)}};
  const std::vector<Pixel> markers = {s.at(-0.4226497f, 0), s.at(0, 1.4142136f),
                                      s.at(0, -1.4142136f)};
  const plot::ModeRow cell = s.rig.plot.currentRow();
  auto inMarkerCell = [&](Pixel p, Pixel m) {
    return std::abs(p.column - m.column) <= cell.cellWidth / 2 + 1 &&
           std::abs(p.row - m.row) <= cell.cellHeight / 2 + 1;
  };

  const Pixel low = s.at(-3, -2);
  const Pixel high = s.at(1, 2);
  std::vector<int> onRay(rays.size(), 0);
  std::vector<int> inCell(markers.size(), 0);
  for (Pixel p : s.lit(s.rig)) {
    bool explained = false;
    for (std::size_t m = 0; m < markers.size(); ++m)
      if (inMarkerCell(p, markers[m])) ++inCell[m], explained = true;
    for (std::size_t r = 0; r < rays.size(); ++r) {
      if (distanceToSegment(p, rays[r].from, rays[r].to) <= 1.0) {
        ++onRay[r];
        explained = true;
        // Line pixels stay within the window's pixel rectangle.
        EXPECT_GE(p.column, low.column);
        EXPECT_LE(p.column, high.column);
        EXPECT_LE(p.row, low.row);
        EXPECT_GE(p.row, high.row);
      }
    }
    EXPECT_TRUE(explained) << "stray pixel at " << p.column << "," << p.row;
  }
  for (std::size_t r = 0; r < rays.size(); ++r) {
    const double length = std::max(std::abs(rays[r].to.column - rays[r].from.column),
                                   std::abs(rays[r].to.row - rays[r].from.row));
    // Dashes of 4: three pixels of every five are written.
    EXPECT_GT(onRay[r], 0.5 * length) << "ray " << r;
    EXPECT_LT(onRay[r], 0.8 * length + 20) << "ray " << r << " is not dashed";
  }
  for (std::size_t m = 0; m < markers.size(); ++m) EXPECT_GT(inCell[m], 0) << "marker " << m;
}

TEST(SketchMarks, MarkersAreTheLettersBAndC) {
  SketchScreen s(-3.0f, 1.0f, -2.0f, 2.0f);
  drawSketchMarks(s.rig.plot, s.window, problem::sketchOf(s.problem), kColour);
  // The same letters drawn alone on a second screen.
  PlotRig reference;
  s.frame(reference);
  const std::vector<float> bx = {-0.4226497f}, by = {0};
  const std::vector<float> cx = {0, 0}, cy = {1.4142136f, -1.4142136f};
  reference.plot.setPen(plot::kSolidLine, kColour, 'B', kColour);
  reference.plot.plotPoints(plot::Join::MarkersOnly, 1, bx, by);
  reference.plot.setPen(plot::kSolidLine, kColour, 'C', kColour);
  reference.plot.plotPoints(plot::Join::MarkersOnly, 2, cx, cy);
  const std::vector<Pixel> letters = s.lit(reference);
  ASSERT_FALSE(letters.empty());
  for (Pixel p : letters) EXPECT_EQ(s.rig.display.readPixel(p.column, p.row), kColour);
}

TEST(SketchMarks, NothingOutsideTheWindowIsDrawn) {
  // A window away from every rule's point: the centroid -1, the break point
  // and the crossings lie outside; only the 60 and -60 degree rays cross it.
  SketchScreen s(0.5f, 2.0f, -4.0f, 4.0f);
  drawSketchMarks(s.rig.plot, s.window, problem::sketchOf(s.problem), kColour);
  const Pixel low = s.at(0.5f, -4.0f);
  const Pixel high = s.at(2.0f, 4.0f);
  const std::vector<Pixel> lit = s.lit(s.rig);
  EXPECT_FALSE(lit.empty());
  for (Pixel p : lit) {
    EXPECT_GE(p.column, low.column);
    EXPECT_LE(p.column, high.column);
    EXPECT_LE(p.row, low.row);
    EXPECT_GE(p.row, high.row);
  }
}

TEST(SketchMarks, UnanalysableOpenLoopDrawsNothing) {
  SketchScreen s(-3.0f, 1.0f, -2.0f, 2.0f);
  set(s.problem.gNum, {0});
  drawSketchMarks(s.rig.plot, s.window, problem::sketchOf(s.problem), kColour);
  EXPECT_TRUE(s.lit(s.rig).empty());
}

namespace reproducer {

// G(s) typed factored: zeros -6.1, -7.4; poles -5.9, -2.2,
// -6.4, -2.1, -0.2 and -2.5 +- 2.2j; unity feedback. Worked from the roots:
// centroid (-21.8 + 13.5)/5 = -1.66, asymptotes at 36, 108, 180, -108, -36
// degrees; N D' - N' D has the real roots -8.1794 (K = 26928), -5.4524
// (K = 261.08) and -0.72977 (K = 6.9647), and a pair -6.1939 +- 0.2121j that
// is no break point; the locus crosses at +-j1.2977.
void typeProblem(problem::Problem& p) {
  auto typed = [](problem::TypedRoots& t, std::initializer_list<float> reals,
                  std::initializer_list<std::pair<float, float>> pairs) {
    t = problem::TypedRoots{true};
    for (float r : reals) t.real[t.reals++] = r;
    for (auto [re, im] : pairs) {
      t.pairRe[t.pairs] = re;
      t.pairIm[t.pairs++] = im;
    }
  };
  typed(p.typedRoots[problem::kTypedGNum], {-6.1f, -7.4f}, {});
  typed(p.typedRoots[problem::kTypedGDen], {-5.9f, -2.2f, -6.4f, -2.1f, -0.2f}, {{-2.5f, 2.2f}});
  typed(p.typedRoots[problem::kTypedHNum], {}, {});
  typed(p.typedRoots[problem::kTypedHDen], {}, {});
  // The coefficients the entry multiplied out, to seven digits.
  setProblem(p, {1, 13.5f, 45.14f},
             {1, 21.8f, 193.68f, 917.51f, 2502.893f, 3768.511f, 2595.287f, 386.9328f});
}

}  // namespace reproducer

TEST(SketchMarks, FollowTheRulesWorkedFromTheTypedRoots) {
  SketchScreen s(-9.0f, 1.0f, -5.0f, 5.0f);
  reproducer::typeProblem(s.problem);
  drawSketchMarks(s.rig.plot, s.window, problem::sketchOf(s.problem), kColour);

  PlotRig reference;
  s.frame(reference);
  bool first = true;
  for (double angle : {36.0, 108.0, 180.0, -108.0, -36.0}) {
    const auto seg = clipRay(-1.66, 0.0, angle, -9.0f, 1.0f, -5.0f, 5.0f);
    if (!seg) continue;
    if (first) reference.plot.setPen(kAsymptoteDash, kColour, plot::kNoMarker, kColour);
    first = false;
    reference.plot.plotPoints(plot::Join::WithLines, 2, seg->x, seg->y);
  }
  const std::vector<float> bx = {-8.1793921f, -5.4523714f, -0.72976601f}, by = {0, 0, 0};
  const std::vector<float> cx = {0, 0}, cy = {1.2977419f, -1.2977419f};
  reference.plot.setPen(plot::kSolidLine, kColour, kBreakMarker, kColour);
  reference.plot.plotPoints(plot::Join::MarkersOnly, 3, bx, by);
  reference.plot.setPen(plot::kSolidLine, kColour, kCrossingMarker, kColour);
  reference.plot.plotPoints(plot::Join::MarkersOnly, 2, cx, cy);

  const std::vector<Pixel> want = s.lit(reference);
  const std::vector<Pixel> got = s.lit(s.rig);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].column, want[i].column);
    EXPECT_EQ(got[i].row, want[i].row);
  }
}

}  // namespace
}  // namespace rl::view
