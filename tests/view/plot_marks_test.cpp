#include "view/plot_marks.h"

#include <gtest/gtest.h>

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
  markRoots(rig.plot, problem::Roots{}, kPoleMarker, 13);
  EXPECT_EQ(rig.plot.pen().marker, '*');
  EXPECT_EQ(rig.plot.pen().colour, 14);
}

TEST(MarkRoots, MarksInTheGivenColourAndKeepsThatPen) {
  testing::PlotRig rig;
  rig.plot.setUpFrame(testing::PlotRig::request(40, 600, 20, 340, -5.0f, 0.0f, -1.0f, 1.0f));
  problem::Roots r;
  r.count = 1;
  r.re[0] = -2.5f;
  markRoots(rig.plot, r, kZeroMarker, 13);
  EXPECT_EQ(rig.plot.pen().marker, kZeroMarker);
  EXPECT_EQ(rig.plot.pen().markerColour, 13);
  int lit = 0;
  for (std::uint8_t p : rig.display.pixels()) lit += p == 13;
  EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace rl::view
