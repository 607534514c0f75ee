// The program on a real terminal, driven as a person would: tmux runs it in
// a pane of fixed size, keys are typed with send-keys and the screen is read
// back with capture-pane.
//
// Each test has a tmux server of its own (a private socket), so nothing of
// the user's sessions is touched, and the server is killed whatever happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_program.h"

namespace rl::testing {
namespace {

std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

bool tmuxAvailable() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

class TmuxPane {
 public:
  static constexpr int kColumns = 100;
  static constexpr int kLines = 40;

  // Starts `command` (a shell command line) in a detached session. When the
  // command ends, the pane shows "[exit N]" and stays, so its last screen
  // can still be read.
  TmuxPane(const std::string& command, const std::string& cwd) {
    static int counter = 0;
    socket_ = "rl-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::string wrapped = command + "; echo \"[exit $?]\"; sleep 60";
    started_ =
        tmux("new-session -d -s main -x " + std::to_string(kColumns) + " -y " +
             std::to_string(kLines) + " -c " + shellQuote(cwd) + " " + shellQuote(wrapped)) == 0;
  }
  ~TmuxPane() { tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool started() const { return started_; }

  // Types the text as it stands (no key names), then Enter when asked.
  void type(const std::string& text, bool enter = true) {
    if (!text.empty()) tmux("send-keys -t main -l -- " + shellQuote(text));
    if (enter) tmux("send-keys -t main Enter");
  }
  // A key by its tmux name, such as C-d.
  void key(const std::string& name) { tmux("send-keys -t main " + name); }

  std::string screen() { return commandOutput(base() + " capture-pane -p -t main"); }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::istringstream in(screen());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  // Polls the screen until `text` appears, for at most about ten seconds.
  // Returns whether it appeared.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Whether some screen line is exactly `line` (trailing blanks aside).
  bool hasLine(const std::string& line) {
    for (auto l : lines()) {
      while (!l.empty() && l.back() == ' ') l.pop_back();
      if (l == line) return true;
    }
    return false;
  }

 private:
  std::string base() const { return "tmux -L " + socket_ + " -f /dev/null"; }
  int tmux(const std::string& args) {
    return std::system((base() + " " + args + " >/dev/null 2>&1").c_str());
  }

  std::string socket_;
  bool started_ = false;
};

std::string programCommand(const TempDir& dir, const std::string& more = "") {
  return shellQuote(RL_PROGRAM) +
         " --display=none --printer=" + shellQuote(dir.file("printer.txt")) + more;
}

// Polls for a file, for at most about ten seconds. Returns whether it came.
bool waitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (::access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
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
  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.type("a", false);
  ASSERT_TRUE(waitForFile(dir.file("p2.png"))) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.key("F1");
  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  EXPECT_NE(::access(dir.file("p2.png").c_str(), F_OK), 0);
  pane.type("N");
  ASSERT_TRUE(pane.waitFor("Save this problem to disk?? (Y/N)")) << pane.screen();
  pane.type("N");
  ASSERT_TRUE(pane.waitFor("Do you want to do another problem? (Y/N)")) << pane.screen();
  pane.type("N");
  ASSERT_TRUE(pane.waitFor("[exit 0]")) << pane.screen();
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
