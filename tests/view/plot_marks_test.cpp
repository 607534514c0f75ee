#include "view/plot_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

}  // namespace
}  // namespace rl::view
