// The start-up question on a real mlterm: mlterm answers the largest-graphic
// question with an error status, among its other answers. Every answer must
// be taken out of the input, or the first menu's answer reads them and a
// strict run ends there. The dialogue is typed into mlterm's window on a
// private Xvfb; the run must reach its first plot and end without a report.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/xvfb_server.h"
#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace rl::testing {
namespace {

using namespace rl::testing::x11;

TEST(MltermAnswersTest, AStrictRunTypedIntoMltermReachesItsPlot) {
  if (std::string missing = missingX11Tool(); !missing.empty()) GTEST_SKIP() << missing;
  if (!onPath("mlterm")) GTEST_SKIP() << "mlterm is not installed";
  Xvfb server;
  ASSERT_TRUE(server.start());
  TempDir dir;
  writeFile(dir.file("three_poles.dat"),
            readFile(std::string(RL_SOURCE_DIR) + "/examples/three_poles.dat"));
  const std::string program = shellQuote(RL_PROGRAM) + " --strict --display=terminal --png=" +
                              shellQuote(dir.file("p%d.png")) + " 2>" +
                              shellQuote(dir.file("err.txt")) + "; echo $? >" +
                              shellQuote(dir.file("status")) + "; sleep 30";
  const std::string mlterm = "cd " + shellQuote(dir.path()) + " && DISPLAY=" + server.display() +
                             " mlterm -g 80x24+0+0 -e sh -c " + shellQuote(program) +
                             " >/dev/null 2>&1 & echo $!";
  const std::string pid = run(mlterm);
  const std::string xdotool = "DISPLAY=" + server.display() + " xdotool ";
  const std::string window =
      run(xdotool + "search --sync --onlyvisible --class mlterm 2>/dev/null | head -n 1");
  ASSERT_FALSE(window.empty());
  run(xdotool + "windowfocus --sync " + window);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const char* answer : {"1", "0", "2", "three_poles.dat", "0 0.5 1", "20", "A", "", "N", "N", "N"}) {
    run(xdotool + "type --delay 5 -- " + shellQuote(answer) + " && " + xdotool + "key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_TRUE(waitForFile(dir.file("status"))) << readFile(dir.file("err.txt"));
  EXPECT_EQ(readFile(dir.file("err.txt")), "");
  EXPECT_EQ(readFile(dir.file("status")), "0\n");
  run("kill " + pid);
}

}  // namespace
}  // namespace rl::testing
