// The sixel picture on a real sixel terminal: xterm started as a VT340 on a
// private Xvfb runs the program with --display=terminal; the dialogue is
// typed into its window, and at the key wait the screen is taken. The
// program has asked xterm for its largest graphic and its cell size, so
// the whole plot shows at 80 and at 120 columns: all eleven lines of the
// ten-by-ten grid each way, none cut at the top by a scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"
#include "support/xvfb_server.h"

namespace rl::testing {
namespace {

using namespace rl::testing::x11;

// The grid's colour as xterm shows palette entry 7 (67% grey), or a shade
// of it where the picture is averaged down from the screen.
bool gridGrey(const Rgb8& c) {
  return c.r == c.g && c.g == c.b && c.r > 40 && c.r < 190;
}

// How many separate lines of grid grey, each at least `length` pixels
// long, cross the box of `width` x `height` at the top left of the shot,
// along rows (horizontal) or columns.
int gridLines(const Screenshot& shot, int width, int height, int length, bool horizontal) {
  int lines = 0;
  bool inLine = false;
  const int across = horizontal ? height : width;
  const int along = horizontal ? width : height;
  for (int i = 0; i < across; ++i) {
    int grey = 0;
    for (int j = 0; j < along; ++j)
      if (gridGrey(horizontal ? shot.at(j, i) : shot.at(i, j))) ++grey;
    const bool line = grey >= length;
    if (line && !inLine) ++lines;
    inLine = line;
  }
  return lines;
}

class SixelXtermTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (std::string missing = missingX11Tool(); !missing.empty()) GTEST_SKIP() << missing;
    if (!onPath("xterm")) GTEST_SKIP() << "xterm is not installed";
    ASSERT_TRUE(server.start());
  }

  // Types one answer and Enter into the focused xterm.
  void type(const std::string& text) const {
    const std::string xdotool = "DISPLAY=" + server.display() + " xdotool ";
    run(xdotool + "type --delay 5 -- " + shellQuote(text) + " && " + xdotool + "key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  Xvfb server;
  TempDir dir;
};

TEST_P(SixelXtermTest, TheWholePlotIsSeenAtTheKeyWait) {
  const int columns = GetParam();
  writeFile(dir.file("three_poles.dat"),
            readFile(std::string(RL_SOURCE_DIR) + "/examples/three_poles.dat"));
  const std::string program = shellQuote(RL_PROGRAM) +
                              " --display=terminal --png=" + shellQuote(dir.file("p%d.png")) +
                              " 2>" + shellQuote(dir.file("err.txt")) + "; sleep 30";
  const std::string xterm = "cd " + shellQuote(dir.path()) + " && DISPLAY=" + server.display() +
                            " xterm -ti vt340 -fn fixed -geometry " + std::to_string(columns) +
                            "x24+0+0 -e sh -c " + shellQuote(program) +
                            " >/dev/null 2>&1 & echo $!";
  const std::string pid = run(xterm);
  // Found once it is mapped, so it can take the focus.
  const std::string window = run("DISPLAY=" + server.display() +
                                 " timeout 10 xdotool search --sync --onlyvisible --class xterm"
                                 " | head -n 1");
  ASSERT_FALSE(window.empty());
  run("DISPLAY=" + server.display() + " xdotool windowfocus --sync " + window);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const char* answer : {"1", "0", "2", "three_poles.dat", "0 0.5 1", "20"}) type(answer);

  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << readFile(dir.file("err.txt"));
  // 6x13 cells of the fixed font: the text area is columns x 6 by 312.
  const int width = columns * 6;
  const int height = 24 * 13;
  int across = 0;
  int down = 0;
  for (int i = 0; i < 100 && (across != 11 || down != 11); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Screenshot shot = screenshot(server.display());
    ASSERT_GE(shot.width, width);
    across = gridLines(shot, width, height, 200, true);
    down = gridLines(shot, width, height, 150, false);
  }
  EXPECT_EQ(across, 11) << "horizontal grid lines seen";
  EXPECT_EQ(down, 11) << "vertical grid lines seen";
  run("kill " + pid);
}

// The longest run of grid grey along any row of the shot: the picture's
// width, near enough, since the top and bottom grid lines span it.
int widestGridRun(const Screenshot& shot) {
  int widest = 0;
  for (int y = 0; y < shot.height; ++y) {
    int run = 0;
    for (int x = 0; x < shot.width; ++x) {
      run = gridGrey(shot.at(x, y)) ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// Grown at the key wait from 100x30 to 132x43, xterm's largest sixel
// graphic grows with its window: asked again, it lets the picture grow to
// what a fresh start at 132x43 shows, wider than the 100-column cap.
TEST_F(SixelXtermTest, AResizeAtTheKeyWaitGrowsThePictureWithTheWindow) {
  writeFile(dir.file("three_poles.dat"),
            readFile(std::string(RL_SOURCE_DIR) + "/examples/three_poles.dat"));
  const std::string program = shellQuote(RL_PROGRAM) +
                              " --display=terminal --png=" + shellQuote(dir.file("p%d.png")) +
                              " 2>" + shellQuote(dir.file("err.txt")) + "; sleep 30";
  const std::string xterm = "cd " + shellQuote(dir.path()) + " && DISPLAY=" + server.display() +
                            " xterm -ti vt340 -fn fixed -geometry 100x30+0+0 -e sh -c " +
                            shellQuote(program) + " >/dev/null 2>&1 & echo $!";
  const std::string pid = run(xterm);
  const std::string xdotool = "DISPLAY=" + server.display() + " xdotool ";
  std::string window = run(xdotool + "search --sync --onlyvisible --class xterm | head -n 1");
  while (!window.empty() && window.back() == '\n') window.pop_back();
  ASSERT_FALSE(window.empty());
  run(xdotool + "windowfocus --sync " + window);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const char* answer : {"1", "0", "2", "three_poles.dat", "0 0.5 1", "20"}) type(answer);
  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << readFile(dir.file("err.txt"));
  int before = 0;
  for (int i = 0; i < 50 && before < 400; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    before = widestGridRun(screenshot(server.display()));
  }
  // 100 columns of 6 pixels, 29 lines of 13 above the bottom line: 4:3 fits
  // 502 pixels wide or less.
  EXPECT_GT(before, 400);
  EXPECT_LE(before, 100 * 6);

  run(xdotool + "windowsize --usehints " + window + " 132 43");
  int after = 0;
  for (int i = 0; i < 100 && after <= before + 60; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = widestGridRun(screenshot(server.display()));
  }
  // 42 lines of 13 pixels would take 728x546: the picture grows to the
  // screen's own 640x480, one pixel per screen column.
  EXPECT_GT(after, before + 60) << "before " << before;
  run("kill " + pid);
}

INSTANTIATE_TEST_SUITE_P(Columns, SixelXtermTest, ::testing::Values(80, 120),
                         [](const auto& info) { return std::to_string(info.param) + "Columns"; });

}  // namespace
}  // namespace rl::testing
