// Where the step response's window first opens: beside the plot's window
// while the desktop has room, else at the desktop's right edge.
#include "window/step_window.h"

#include <gtest/gtest.h>

namespace rl::host {
namespace {

TEST(StepWindowPlace, BesideThePlotWhileTheDesktopHasRoomElseAtItsRightEdge) {
  struct Case {
    const char* what;
    ScreenRect usable;
    int plotX, plotY, plotWidth;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"full size beside", {0, 0, 2560, 1440}, 100, 50, 1280, {1380, 50, 800, 600}},
      {"narrower to stay beside", {0, 0, 1920, 1080}, 200, 60, 1280, {1480, 60, 440, 330}},
      {"just 400 wide beside", {0, 0, 1920, 1080}, 240, 0, 1280, {1520, 0, 400, 300}},
      {"no room: at the right edge", {0, 0, 1600, 1200}, 160, 120, 1280, {1200, 120, 400, 300}},
      {"a desktop not at the origin", {1920, 0, 1920, 1080}, 2160, 10, 1280, {3440, 10, 400, 300}},
      {"never left of the desktop", {0, 0, 300, 300}, 0, 0, 200, {0, 0, 400, 300}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stepWindowPlace(c.usable, c.plotX, c.plotY, c.plotWidth), c.expected) << c.what;
}

}  // namespace
}  // namespace rl::host
