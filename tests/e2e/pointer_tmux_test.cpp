// The pointer on the terminal's picture, under tmux: the program turns SGR
// mouse reporting on for the plot and off after it; a click (mouse reports
// sent to the pane as the terminal would send them) at the imaginary-axis
// crossing of 1/(s(s+1)(s+2)) shows K = 6.00 and w = 1.414 on the bottom
// line; the key wait still takes its key and the answers after it are the
// dialogue's as typed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace rl::testing {
namespace {

class PointerTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed; terminal tests skipped";
  }

  std::string command() const {
    return shellQuote(RL_PROGRAM) + " --display=terminal --printer=" +
           shellQuote(dir.file("printer.txt")) + " --png=" + shellQuote(dir.file("p%d.png"));
  }

  // A press and release of the left button at cell (column, line), from 1;
  // the bottom line once it changed.
  static std::string clickAt(TmuxPane& pane, int column, int line) {
    const std::string before = bottomLine(pane);
    const std::string at = std::to_string(column) + ";" + std::to_string(line);
    pane.type("\x1b[<0;" + at + "M\x1b[<0;" + at + "m", false);
    for (int i = 0; i < 100 && bottomLine(pane) == before; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return bottomLine(pane);
  }

  static std::string bottomLine(TmuxPane& pane) {
    const auto lines = pane.lines();
    return lines.size() == static_cast<std::size_t>(TmuxPane::kLines) ? lines.back() : "";
  }

  // The plane point on the bottom line: "σ + jω = A + Bj".
  static bool pointOn(const std::string& line, double& re, double& im) {
    const std::size_t eq = line.find("= ");
    if (line.find("\u03c3 + j\u03c9") == std::string::npos || eq == std::string::npos) return false;
    char* end = nullptr;
    re = std::strtod(line.c_str() + eq + 2, &end);
    im = std::strtod(end + 3, nullptr) * (end[1] == '-' ? -1.0 : 1.0);
    return true;
  }

  TempDir dir;
};

TEST_F(PointerTmuxTest, ClickAtTheCrossingReadsItsGainOnTheBottomLine) {
  TmuxPane pane(command(), dir.path());
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.answer(threePoleRunToTheKeyWait())) << pane.screen();
  ASSERT_TRUE(waitForKeyWait(dir.file("p1.png"))) << pane.screen();
  EXPECT_EQ(pane.format("#{mouse_sgr_flag}"), "1");

  // Two clicks far from the locus show the points there: the cells' scale.
  double a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(pointOn(clickAt(pane, 25, 5), a, b)) << pane.screen();
  ASSERT_TRUE(pointOn(clickAt(pane, 75, 35), c, d)) << pane.screen();
  const int column = static_cast<int>(std::lround(25 + (0.0 - a) * 50.0 / (c - a)));
  const int line = static_cast<int>(std::lround(5 + (std::sqrt(2.0) - b) * 30.0 / (d - b)));

  const std::string crossing = clickAt(pane, column, line);
  EXPECT_EQ(crossing.substr(0, 8), "K = 6.00") << crossing;
  EXPECT_NE(crossing.find("\u00b1 1.414j"), std::string::npos) << crossing;
  // The response of the gain itself, not a dominant pair's estimate: at
  // the crossing the loop oscillates for ever.
  EXPECT_NE(crossing.find("\u03c9n = 1.414  marginal  poles "), std::string::npos) << crossing;
  EXPECT_EQ(crossing.find("estimates"), std::string::npos) << crossing;
  EXPECT_EQ(pane.format("#{alternate_on}"), "1") << "a click was taken as a key";

  pane.type("q", false);
  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  EXPECT_EQ(pane.format("#{mouse_sgr_flag}"), "0");
  ASSERT_TRUE(pane.declineToTheEnd()) << pane.screen();
  EXPECT_TRUE(pane.hasLine(" Change gain range and run again? (Y/N) N")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("    Save this problem to disk?? (Y/N) N")) << pane.screen();
  EXPECT_TRUE(pane.hasLine(" Do you want to do another problem? (Y/N) N")) << pane.screen();
}

}  // namespace
}  // namespace rl::testing
