#include "plot/display_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "plot/plot_rig.h"

namespace rl::testing {
namespace {

// A picture with every kind of primitive: axes with labels, solid and
// dashed lines, character and plus markers, text in every direction, and a
// cleared rectangle.
void drawEverything(PlotRig& rig) {
  rig.frame(40, 600, 20, 180, -5.0f, 5.0f, -4.0f, 4.0f);
  rig.plot.setScreenColours(0, 1);
  rig.plot.drawXAxis(-5.0f, 5.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 1);
  rig.plot.drawYAxis(-4.0f, 4.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  rig.plot.setPen(3, 2, plot::kPlusMarker, 3);
  const std::vector<float> x{-4.5f, -1.0f, 2.0f, 4.5f}, y{-3.0f, 2.5f, -1.0f, 3.5f};
  rig.plot.plotPoints(plot::Join::WithLines, 4, x, y);
  rig.plot.setPen(plot::kSolidLine, 1, '*', 14);
  rig.plot.plotPoints(plot::Join::MarkersOnly, 4, x, y);
  rig.plot.setPen(plot::kSolidLine, 1, '+', 5);
  rig.plot.plotPoints(plot::Join::WithLines, 4, y, x);
  rig.plot.drawText(3, "0.5", 6, 300, 60, 0);
  rig.plot.drawText(2, "up", 6, 20, 20, 1);
  rig.plot.drawText(2, "dn", 6, 620, 150, -1);
  rig.plot.clearArea(100, 100, 90, 120);
}

// The emulated display paints a replayed recording exactly as it painted
// the drawing itself: the description leaves nothing of the picture out.
TEST(DisplayCanvas, AReplayedRecordingPaintsTheSamePixelsCursorAndChangeCount) {
  for (std::int16_t code : {16, 6, 4, 13, 14}) {
    PlotRig rig(code);
    drawEverything(rig);
    adapter::DisplayAdapter again;
    plot::DisplayCanvas screen(again);
    const std::uint64_t before = again.changeCount();
    draw::replay(rig.recording.items(), screen);
    EXPECT_TRUE(std::ranges::equal(again.pixels(), rig.display.pixels())) << code;
    EXPECT_EQ(again.cursorColumn(), rig.display.cursorColumn()) << code;
    EXPECT_EQ(again.cursorLine(), rig.display.cursorLine()) << code;
    EXPECT_EQ(again.changeCount() - before, rig.display.changeCount() - 1) << code;
    EXPECT_GT(std::ranges::count_if(again.pixels(), [](std::uint8_t p) { return p != 0; }), 100)
        << code;
  }
}

TEST(DisplayCanvas, AClearedRegionIsColourZeroCornersIncludedAndClippedToTheScreen) {
  PlotRig rig(16);
  rig.fill(0, 0, 640, 350, 9);
  rig.plot.clearArea(5, 3, 2, 1);
  EXPECT_TRUE(rig.blockIs(2, 1, 4, 3, 0));
  EXPECT_EQ(rig.at(6, 2), 9);
  EXPECT_EQ(rig.at(2, 4), 9);
  rig.plot.clearArea(-32768, 340, 32767, 32767);
  EXPECT_TRUE(rig.blockIs(0, 340, 640, 10, 0));
  EXPECT_EQ(rig.at(0, 339), 9);
}

}  // namespace
}  // namespace rl::testing
