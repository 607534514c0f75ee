#include "view/plot_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/plot_rig.h"

namespace rl::view {
namespace {

problem::PlotWindow window() {
  problem::PlotWindow w;
  w.xMin = -5.0f, w.xMax = 0.0f, w.xStep = 0.5f;
  w.yMin = -1.0f, w.yMax = 1.0f, w.yStep = 0.2f;
  return w;
}

TEST(InsideWindow, KeepsPolesOnTheBorderAndDropsThoseBeyondInRootOrder) {
  problem::Roots poles;
  const float re[] = {0.0f, -5.0f, 0.1f, -2.0f, -2.0f, -5.1f};
  const float im[] = {0.0f, 1.0f, 0.0f, -1.0f, 1.5f, 0.0f};
  poles.count = 6;
  for (int i = 0; i < 6; ++i) poles.re[i] = re[i], poles.im[i] = im[i];
  const WindowPoints w = insideWindow(window(), poles);
  ASSERT_EQ(w.count, 3);
  EXPECT_EQ(w.x[0], 0.0f);
  EXPECT_EQ(w.x[1], -5.0f);
  EXPECT_EQ(w.y[1], 1.0f);
  EXPECT_EQ(w.x[2], -2.0f);
  EXPECT_EQ(w.y[2], -1.0f);
}

TEST(MarkRoots, NoRootsLeaveThePenAndTheScreenAlone) {
  testing::PlotRig rig;
  rig.plot.setUpFrame(testing::PlotRig::request(40, 600, 20, 340, -5.0f, 0.0f, -1.0f, 1.0f));
  rig.plot.setPen(plot::kSolidLine, 14, '*', 14);
  markRoots(rig.plot, problem::Roots{}, kPoleMarker, 13, draw::Part::OpenLoopPole);
  EXPECT_EQ(rig.plot.pen().marker, '*');
  EXPECT_EQ(rig.plot.pen().colour, 14);
}

TEST(MarkRoots, MarksInTheGivenColourAndKeepsThatPen) {
  testing::PlotRig rig;
  rig.plot.setUpFrame(testing::PlotRig::request(40, 600, 20, 340, -5.0f, 0.0f, -1.0f, 1.0f));
  problem::Roots r;
  r.count = 1;
  r.re[0] = -2.5f;
  markRoots(rig.plot, r, kZeroMarker, 13, draw::Part::OpenLoopZero);
  EXPECT_EQ(rig.plot.pen().marker, kZeroMarker);
  EXPECT_EQ(rig.plot.pen().markerColour, 13);
  int lit = 0;
  for (std::uint8_t p : rig.display.pixels()) lit += p == 13;
  EXPECT_GT(lit, 0);
}

// Gains whose poles cross the window and its edges, some near the scratch
// cell, in a mode whose glyphs go straight to their cells (16) and in one
// whose markers are drawn one at a time (4).
std::vector<problem::Roots> sweptPoles() {
  std::vector<problem::Roots> gains;
  for (int g = 0; g < 300; ++g) {
    problem::Roots r;
    r.count = 10;
    for (int i = 0; i < 10; ++i) {
      r.re[i] = -5.2f + 0.019f * static_cast<float>(g) + 0.5f * static_cast<float>(i % 3);
      r.im[i] = -1.1f + 0.2f * static_cast<float>(i) + 0.001f * static_cast<float>(g);
    }
    gains.push_back(r);
  }
  return gains;
}

TEST(PoleMarkers, ABatchDrawsWhatAMarkPolesPerGainDraws) {
  for (std::int16_t mode : {16, 4}) {
    for (std::int16_t marker : {std::int16_t{'*'}, std::int16_t{-1}}) {
      testing::PlotRig each(mode);
      testing::PlotRig batched(mode);
      for (testing::PlotRig* rig : {&each, &batched}) {
        rig->plot.setUpFrame(
            testing::PlotRig::request(40, 300, 20, 180, -5.0f, 0.0f, -1.0f, 1.0f));
        rig->plot.setPen(plot::kSolidLine, 3, marker, 3);
        rig->display.takeDirty();
      }
      const std::uint64_t before = batched.display.changeCount();
      PoleMarkers markers(batched.plot, window());
      for (const problem::Roots& r : sweptPoles()) {
        markPoles(each.plot, window(), r);
        markers.add(r);
      }
      markers.draw();
      const std::string what = "mode " + std::to_string(mode) + ", marker " + std::to_string(marker);
      EXPECT_GT(batched.display.changeCount(), before) << what;
      EXPECT_TRUE(std::ranges::equal(batched.display.pixels(), each.display.pixels())) << what;
      EXPECT_EQ(batched.display.changeCount(), each.display.changeCount()) << what;
      EXPECT_EQ(batched.display.takeDirty(), each.display.takeDirty()) << what;
      EXPECT_EQ(batched.display.cursorColumn(), each.display.cursorColumn()) << what;
      EXPECT_EQ(batched.display.cursorLine(), each.display.cursorLine()) << what;
    }
  }
}

TEST(PoleMarkers, NothingIsDrawnUntilAskedOrABatchIsFull) {
  testing::PlotRig rig;
  rig.plot.setUpFrame(testing::PlotRig::request(40, 600, 20, 340, -5.0f, 0.0f, -1.0f, 1.0f));
  rig.plot.setPen(plot::kSolidLine, 3, '*', 3);
  const std::uint64_t before = rig.display.changeCount();
  PoleMarkers markers(rig.plot, window());
  const std::vector<problem::Roots> gains = sweptPoles();
  for (std::size_t g = 0; g + 1 < PoleMarkers::kGainsPerDraw; ++g) markers.add(gains[g]);
  EXPECT_EQ(rig.display.changeCount(), before);
  markers.add(gains[PoleMarkers::kGainsPerDraw]);
  EXPECT_GT(rig.display.changeCount(), before);
}

// Gains whose marks are worked out ahead through the mapping (into runs of
// places as a sweep's batches are, some gains given too little room to be
// worked out, some with NaN or infinite poles, more markers than one call of
// the back-ends takes and than the markers hold) draw the very pixels, change
// count, dirty rectangle, drawing description and text cells that adding
// their poles draws; and so do marks taken after the plot's frame changed,
// which are mapped again.
std::vector<problem::Roots> gainsWithEveryKindOfPole() {
  std::vector<problem::Roots> gains = sweptPoles();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (int g = 0; g < 600; ++g) {
    problem::Roots r;
    r.count = static_cast<std::int16_t>(g % 7 == 0 ? 40 : 10 + g % 13);
    for (int i = 0; i < r.count; ++i) {
      r.re[i] = -5.1f + 0.0087f * static_cast<float>(g + 3 * i);
      r.im[i] = -1.05f + 0.053f * static_cast<float>(i) + 0.0011f * static_cast<float>(g);
    }
    if (g % 5 == 1) r.re[2] = nan;
    if (g % 5 == 2) r.im[3] = inf;
    if (g % 11 == 4) r.count = 0;
    gains.push_back(r);
  }
  return gains;
}

// What a batch of gains drew as one plotPoints of their poles inside the
// window, a call at every kGainsPerDraw gains or before kMostMarkers would
// be passed.
class PlotPointsBatches {
 public:
  explicit PlotPointsBatches(plot::PlotLayer& plot) : plot_(plot) {}
  void add(const problem::Roots& r) {
    if (x_.size() + static_cast<std::size_t>(r.count) > PoleMarkers::kMostMarkers) draw();
    const WindowPoints w = insideWindow(window(), r);
    x_.insert(x_.end(), w.x.begin(), w.x.begin() + w.count);
    y_.insert(y_.end(), w.y.begin(), w.y.begin() + w.count);
    if (++gains_ == PoleMarkers::kGainsPerDraw) draw();
  }
  void draw() {
    if (!x_.empty())
      plot_.plotPoints(plot::Join::MarkersOnly, static_cast<std::int16_t>(x_.size()), x_, y_);
    x_.clear(), y_.clear(), gains_ = 0;
  }

 private:
  plot::PlotLayer& plot_;
  std::vector<float> x_, y_;
  std::size_t gains_ = 0;
};

TEST(PoleMarkers, MarksWorkedOutAheadDrawWhatThePolesDraw) {
  for (std::int16_t mode : {16, 4}) {
    for (bool frameChanged : {false, true}) {
      testing::PlotRig asPoints(mode);
      testing::PlotRig fromPoles(mode);
      testing::PlotRig fromMarks(mode);
      for (testing::PlotRig* rig : {&asPoints, &fromPoles, &fromMarks}) {
        rig->plot.setUpFrame(
            testing::PlotRig::request(40, 300, 20, 180, -5.0f, 0.0f, -1.0f, 1.0f));
        rig->plot.setPen(plot::kSolidLine, 3, '*', 3);
        rig->display.takeDirty();
      }
      PlotPointsBatches points(asPoints.plot);
      PoleMarkers poles(fromPoles.plot, window());
      PoleMarkers marks(fromMarks.plot, window());
      const MarkMapping mapping = marks.mapping();
      if (frameChanged) {
        for (testing::PlotRig* rig : {&asPoints, &fromPoles, &fromMarks})
          rig->plot.setUpFrame(
              testing::PlotRig::request(10, 290, 30, 170, -5.0f, 0.0f, -1.0f, 1.0f));
      }
      // Runs of places as batches of 23 gains leave them, each run in memory
      // of its own that stays until the end: a draw takes places from one
      // run, from two (copied), or copied with the places of gains mapped
      // again; every 9th gain has room for fewer places than it has poles.
      const std::vector<problem::Roots> gains = gainsWithEveryKindOfPole();
      std::vector<std::vector<draw::Place>> runs(gains.size() / 23 + 1,
                                                 std::vector<draw::Place>(23 * 40));
      std::size_t used = 0;
      int unmapped = 0;
      for (std::size_t g = 0; g < gains.size(); ++g) {
        const problem::Roots& r = gains[g];
        if (g % 23 == 0) used = 0;
        std::span<draw::Place> room = std::span(runs[g / 23]).subspan(used);
        if (g % 9 == 8 && r.count > 0) room = room.first(static_cast<std::size_t>(r.count) - 1);
        const PoleMarks m = poleMarks(mapping, r, room);
        if (m.poles >= 0) used += static_cast<std::size_t>(m.mapped);
        unmapped += m.poles < 0;
        points.add(r);
        poles.add(r);
        marks.add(m, r);
      }
      points.draw();
      poles.draw();
      marks.draw();
      const std::string what = "mode " + std::to_string(mode) + ", frame changed " +
                               std::to_string(frameChanged);
      EXPECT_GT(unmapped, 0) << what;
      EXPECT_GT(asPoints.recording.items().size(), 50u) << what;
      for (const testing::PlotRig* rig : {&fromPoles, &fromMarks}) {
        EXPECT_EQ(rig->recording.items(), asPoints.recording.items()) << what;
        EXPECT_EQ(rig->display.changeCount(), asPoints.display.changeCount()) << what;
        EXPECT_TRUE(std::ranges::equal(rig->display.pixels(), asPoints.display.pixels())) << what;
      }
      EXPECT_TRUE(std::ranges::equal(fromMarks.display.pixels(), fromPoles.display.pixels()))
          << what;
      EXPECT_EQ(fromMarks.display.changeCount(), fromPoles.display.changeCount()) << what;
      EXPECT_EQ(fromMarks.display.takeDirty(), fromPoles.display.takeDirty()) << what;
      EXPECT_EQ(fromMarks.recording.items(), fromPoles.recording.items()) << what;
      EXPECT_EQ(fromMarks.textCells.inDrawingOrder(), fromPoles.textCells.inDrawingOrder())
          << what;
    }
  }
}

TEST(PoleMarks, KeepThePolesInsideTheWindowWithTheirPixelsInRootOrder) {
  testing::PlotRig rig;
  rig.plot.setUpFrame(testing::PlotRig::request(40, 600, 20, 340, -5.0f, 0.0f, -1.0f, 1.0f));
  problem::Roots poles;
  const float re[] = {0.0f, -5.0f, 0.1f, -2.0f, -2.0f, -5.1f};
  const float im[] = {0.0f, 1.0f, 0.0f, -1.0f, 1.5f, 0.0f};
  poles.count = 6;
  for (int i = 0; i < 6; ++i) poles.re[i] = re[i], poles.im[i] = im[i];
  std::vector<draw::Place> room(6);
  const PoleMarks m = poleMarks({window(), rig.plot.frame()}, poles, room);
  EXPECT_EQ(m.poles, 6);
  EXPECT_EQ(m.at, room.data());
  EXPECT_EQ(m.inside, 3);
  ASSERT_EQ(m.mapped, 3);
  const std::size_t kept[] = {0, 1, 3};
  for (std::size_t k = 0; k < 3; ++k) {
    const float x = re[kept[k]];
    const float y = im[kept[k]];
    EXPECT_EQ(m.at[k].world, (draw::World{x, y}));
    EXPECT_EQ(m.at[k].pixel, (draw::Pixel{rig.plot.columnOf(x), rig.plot.yOf(y)}));
  }
  EXPECT_EQ(poleMarks({window(), rig.plot.frame()}, poles, std::span(room).first(5)).poles, -1);
}

}  // namespace
}  // namespace rl::view
