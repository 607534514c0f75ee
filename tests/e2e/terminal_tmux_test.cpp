// The program on a real terminal, driven as a person would: tmux runs it in
// a pane of fixed size, keys are typed with send-keys and the screen is read
// back with capture-pane (see support/tmux_pane.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace rl::testing {
namespace {

std::string programCommand(const TempDir& dir, const std::string& more = "") {
  return shellQuote(RL_PROGRAM) +
         " --display=none --printer=" + shellQuote(dir.file("printer.txt")) + more;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed; terminal tests skipped";
  }
  TempDir dir;
};

// A whole problem typed at the prompts: answers stay on the prompts' lines
// and a message's answer on the line under it; the key wait of the plot
// takes one key without Enter ("a" for twenty more points, then "q"), and
// the dialogue goes on to the end of the run.
TEST_F(TerminalTest, TypedAnswersShowOnThePromptLines) {
  // A PNG is written just before each key wait: the sign to press the key.
  TmuxPane pane(programCommand(dir, " --png=" + shellQuote(dir.file("p%d.png"))), dir.path());
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.waitFor("Enter 1, 2 or 3 ==>")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("              Choose graphics display mode")) << pane.screen();
  pane.type("1");
  ASSERT_TRUE(pane.waitFor("2 -- Screen+Disk drive")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("    Enter 1, 2 or 3 ==> 1")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("  Type a number indicating where output is to appear."));
  pane.type("1");
  ASSERT_TRUE(pane.waitFor("Enter 1 or 2 ==>")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("1")) << pane.screen();  // typed under the menu
  pane.type("1");

  // G(s) = 1/(s(s+4)) factored, unity feedback; each message, then the
  // answer on the line under it.
  const std::vector<std::pair<std::string, std::string>> entry = {
      {" 2= UNFACTORED  (COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)", "1"},
      {" NUMBER OF REAL ZEROS OF G", "0"},
      {" NUMBER OF PAIRS OF COMPLEX ZEROS OF G", "0"},
      {" GAIN TERM", "1"},
      {" NUMBER OF REAL POLES OF G", "2"},
      {" THE  2 REAL POLES OF G", "0 -4"},
      {" NUMBER OF PAIRS OF COMPLEX POLES OF G", "0"},
      {"      3=H(S) IS ONE(UNITY FEEDBACK)", "3"},
      {" GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", "3 1 1"},
      {" NUMBER OF ROOT LOCUS POINTS WANTED", "2"},
  };
  for (const auto& [message, answer] : entry) {
    ASSERT_TRUE(pane.waitFor(message)) << pane.screen();
    pane.type(answer);
    ASSERT_TRUE(pane.waitFor(message + "\n" + answer + "\n")) << pane.screen();
  }

  // The key wait: one key, no Enter.
  ASSERT_TRUE(waitForKeyWait(dir.file("p1.png"))) << pane.screen();
  pane.type("a", false);
  ASSERT_TRUE(waitForKeyWait(dir.file("p2.png"))) << pane.screen();
  pane.type("q", false);

  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  // Neither key shows: the prompt follows the last answer directly.
  EXPECT_TRUE(pane.waitFor(" NUMBER OF ROOT LOCUS POINTS WANTED\n2\n Change gain range"))
      << pane.screen();
  // A wrong answer beeps and the next line is read with no new prompt.
  pane.type("x");
  pane.type("N");
  ASSERT_TRUE(pane.waitFor("Save this problem to disk?? (Y/N)")) << pane.screen();
  EXPECT_TRUE(pane.hasLine(" Change gain range and run again? (Y/N) x")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("N")) << pane.screen();
  pane.type("N");
  ASSERT_TRUE(pane.waitFor("Do you want to do another problem? (Y/N)")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("    Save this problem to disk?? (Y/N) N")) << pane.screen();
  pane.type("n");
  ASSERT_TRUE(pane.waitFor("[exit 0]")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("Stop - Program terminated.")) << pane.screen();
  EXPECT_TRUE(pane.hasLine(" Do you want to do another problem? (Y/N) n")) << pane.screen();

  // Two points and twenty more on the printer.
  const std::string printed = readFile(dir.file("printer.txt"));
  std::size_t gains = 0;
  for (std::size_t at = 0; (at = printed.find(" GAIN = ", at)) != std::string::npos; ++at) ++gains;
  EXPECT_EQ(gains, 22u);
  EXPECT_NE(::access(dir.file("p3.png").c_str(), F_OK), 0);
}

// An extended key (here F1, an escape sequence on the terminal) ends the
// pass like any key but "A" and "a".
TEST_F(TerminalTest, ExtendedKeyAtTheKeyWaitEndsThePass) {
  TmuxPane pane(programCommand(dir, " --png=" + shellQuote(dir.file("p%d.png"))), dir.path());
  ASSERT_TRUE(pane.started());
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"Enter 1, 2 or 3 ==>", "3"},
      {"2 -- Screen+Disk drive", "0"},
      {"Enter 1 or 2 ==>", "1"},
      {" 2= UNFACTORED  (COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)", "1"},
      {" NUMBER OF REAL ZEROS OF G", "0"},
      {" NUMBER OF PAIRS OF COMPLEX ZEROS OF G", "0"},
      {" GAIN TERM", "1"},
      {" NUMBER OF REAL POLES OF G", "1"},
      {" THE  1 REAL POLES OF G", "-1"},
      {" NUMBER OF PAIRS OF COMPLEX POLES OF G", "0"},
      {"      3=H(S) IS ONE(UNITY FEEDBACK)", "3"},
      {" GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", "0 1 1"},
      {" NUMBER OF ROOT LOCUS POINTS WANTED", "3"},
  };
  for (const auto& [question, answer] : answers) {
    ASSERT_TRUE(pane.waitFor(question)) << pane.screen();
    pane.type(answer);
  }
  ASSERT_TRUE(waitForKeyWait(dir.file("p1.png"))) << pane.screen();
  pane.key("F1");
  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  EXPECT_NE(::access(dir.file("p2.png").c_str(), F_OK), 0);
  ASSERT_TRUE(pane.declineToTheEnd()) << pane.screen();
}

// The end-of-file key at a question is an end of input: the error stop.
TEST_F(TerminalTest, EndOfFileKeyAtAQuestionIsTheErrorStop) {
  TmuxPane pane(programCommand(dir), dir.path());
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.waitFor("Enter 1, 2 or 3 ==>")) << pane.screen();
  pane.key("C-d");
  ASSERT_TRUE(pane.waitFor("[exit 1]")) << pane.screen();
  EXPECT_NE(pane.screen().find("run-time error "), std::string::npos) << pane.screen();
  EXPECT_NE(pane.screen().find("READ(CON)"), std::string::npos) << pane.screen();
}

}  // namespace
}  // namespace rl::testing
