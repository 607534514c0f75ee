// A person's mistakes at a real terminal: tmux runs the program in a pane,
// each answer is typed once the screen ends with its question, and a wrong
// answer is followed by the report and the question again. The run then
// ends as the session of examples/three_poles does, with its listing and
// problem file byte for byte; the end-of-file key and --strict still end it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace rl::testing {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(RL_SOURCE_DIR) / "examples";

// The screen without blanks at the ends of lines and without empty lines
// at the bottom.
std::string trimmedScreen(TmuxPane& pane) {
  std::string s;
  for (auto line : pane.lines()) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    s += line + "\n";
  }
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// Polls until the screen ends with `text`, for at most about ten seconds.
bool waitForEnd(TmuxPane& pane, const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    const std::string s = trimmedScreen(pane);
    if (s.size() >= text.size() && s.compare(s.size() - text.size(), text.size(), text) == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// One answer: the text the screen ends with while the question waits, and
// the line typed. An empty question is the plot's key wait, which takes
// the key "A" and then one other key.
struct Step {
  std::string question;
  std::string line;
};

const Step kPlotKeys{"", ""};

std::vector<Step> typedThreePoles() {
  std::vector<Step> steps = {
      {" Enter 1, 2 or 3 ==>", "1"},
      {"2 -- Screen+Disk drive", "2"},
      {" Output file name?", "three_poles.lst"},
      {" Enter 1 or 2 ==>", "1"},
  };
  for (const auto& [question, line] : threePoleEntry()) steps.push_back({question, line});
  for (const Step& s : std::vector<Step>{
           {" GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", "0 0.5 1"},
           {" NUMBER OF ROOT LOCUS POINTS WANTED", "20"},
           kPlotKeys,
           {" Change gain range and run again? (Y/N)", "N"},
           {" Save this problem to disk?? (Y/N)", "Y"},
           {" Name of Savefile?? (d:name.ext)", "three_poles.dat"},
           {" Do you want to do another problem? (Y/N)", "N"},
       })
    steps.push_back(s);
  return steps;
}

// The same session with the problem loaded from three_poles.dat and not
// saved again.
std::vector<Step> loadedThreePoles() {
  std::vector<Step> steps = typedThreePoles();
  steps[3].line = "2";
  steps.erase(steps.begin() + 4, steps.begin() + 12);
  steps.insert(steps.begin() + 4, {" Input File Name?? (d:name.ext)", "three_poles.dat"});
  steps[steps.size() - 3].line = "N";
  steps.erase(steps.end() - 2);
  return steps;
}

// Types `wrong` at the step whose question is `question`; `shown` is what
// the screen then ends with (the report and the question asked again).
void makeMistake(std::vector<Step>& steps, const std::string& question, const std::string& wrong,
                 const std::string& shown) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].question != question) continue;
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, {shown, steps[i].line});
    steps[i].line = wrong;
    return;
  }
  FAIL() << "no question " << question;
}

class TerminalMistakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed; terminal tests skipped";
  }

  std::string command(const std::string& more = "") const {
    return shellQuote(RL_PROGRAM) + " --display=none --printer=" +
           shellQuote(dir.file("printer.txt")) + " --png=" + shellQuote(dir.file("p%d.png")) +
           more;
  }

  // Types every step, each once its question is on the screen.
  void play(TmuxPane& pane, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.question.empty()) {
        ASSERT_NO_FATAL_FAILURE(pressPlotKeys(pane));
        continue;
      }
      ASSERT_TRUE(waitForEnd(pane, s.question)) << "waiting for: " << s.question << "\n"
                                                << pane.screen();
      pane.type(s.line);
    }
  }

  // A PNG is written just before each key wait: the sign to press the key.
  void pressPlotKeys(TmuxPane& pane) {
    ASSERT_TRUE(waitForKeyWait(dir.file("p1.png"))) << pane.screen();
    pane.type("A", false);
    ASSERT_TRUE(waitForKeyWait(dir.file("p2.png"))) << pane.screen();
    pane.type("q", false);
  }

  // The run ended with status 0, wrote the example's listing (and, when it
  // saved, its problem file), and wrote nothing to a device.
  void expectTheExampleRun(TmuxPane& pane, bool saved) {
    ASSERT_TRUE(pane.waitFor("[exit 0]")) << pane.screen();
    EXPECT_EQ(readFile(dir.file("three_poles.lst")), readFile(kExamples / "three_poles.lst"));
    if (saved) {
      EXPECT_EQ(readFile(dir.file("three_poles.dat")), readFile(kExamples / "three_poles.dat"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("printer.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("line-output.txt")));
  }

  TempDir dir;
};

struct MistakeCase {
  const char* name;
  const char* question;
  const char* wrong;
  const char* shown;  // the end of the screen after the mistake
};

class TypedMistakeTest : public TerminalMistakeTest,
                         public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(TypedMistakeTest, IsReportedAskedAgainAndTheRunCompletes) {
  const MistakeCase& c = GetParam();
  std::vector<Step> steps = typedThreePoles();
  ASSERT_NO_FATAL_FAILURE(makeMistake(steps, c.question, c.wrong, c.shown));
  TmuxPane pane(command(), dir.path());
  ASSERT_TRUE(pane.started());
  ASSERT_NO_FATAL_FAILURE(play(pane, steps));
  expectTheExampleRun(pane, true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedMistakeTest,
    ::testing::Values(
        MistakeCase{"WordForTheNumberOfPoints", " NUMBER OF ROOT LOCUS POINTS WANTED", "ten",
                    " NUMBER OF ROOT LOCUS POINTS WANTED\nten\nrun-time error 1: READ(CON)\n"
                    "- character not allowed in a number\n NUMBER OF ROOT LOCUS POINTS WANTED"},
        MistakeCase{"StrayLetterAtTheSaveQuestion", " Save this problem to disk?? (Y/N)", "q",
                    "    Save this problem to disk?? (Y/N) q"},
        MistakeCase{"SaveToUserDat", " Name of Savefile?? (d:name.ext)", "user.dat",
                    "run-time error 9: REWIND(user.dat)\n- a device cannot be rewound\n"
                    "   Name of Savefile?? (d:name.ext)"},
        MistakeCase{"SaveToErrTxt", " Name of Savefile?? (d:name.ext)", "err.txt",
                    "run-time error 9: REWIND(err.txt)\n- a device cannot be rewound\n"
                    "   Name of Savefile?? (d:name.ext)"},
        MistakeCase{"SaveToLineDat", " Name of Savefile?? (d:name.ext)", "line.dat",
                    "run-time error 9: REWIND(line.dat)\n- a device cannot be rewound\n"
                    "   Name of Savefile?? (d:name.ext)"},
        MistakeCase{"ListingToConLst", " Output file name?", "con.lst",
                    "run-time error 9: REWIND(con.lst)\n- a device cannot be rewound\n"
                    " Output file name?"}),
    [](const ::testing::TestParamInfo<MistakeCase>& info) { return info.param.name; });

TEST_F(TerminalMistakeTest, MissingProblemFileIsAskedAgain) {
  std::filesystem::copy_file(kExamples / "three_poles.dat", dir.file("three_poles.dat"));
  std::vector<Step> steps = loadedThreePoles();
  ASSERT_NO_FATAL_FAILURE(makeMistake(steps, " Input File Name?? (d:name.ext)", "nothere.dat",
                                      "run-time error 6: OPEN(nothere.dat)\n"
                                      "- file not found: nothere.dat\n"
                                      "    Input File Name?? (d:name.ext)"));
  TmuxPane pane(command(), dir.path());
  ASSERT_TRUE(pane.started());
  ASSERT_NO_FATAL_FAILURE(play(pane, steps));
  expectTheExampleRun(pane, false);
}

// The end-of-file key after a mistake was asked again is the error stop.
TEST_F(TerminalMistakeTest, EndOfFileKeyAfterAMistakeStillEndsTheRun) {
  TmuxPane pane(command(), dir.path());
  ASSERT_TRUE(pane.started());
  std::vector<Step> steps = typedThreePoles();
  steps.resize(14);
  steps.back().line = "ten";
  ASSERT_NO_FATAL_FAILURE(play(pane, steps));
  ASSERT_TRUE(waitForEnd(pane, "- character not allowed in a number\n"
                               " NUMBER OF ROOT LOCUS POINTS WANTED"))
      << pane.screen();
  pane.key("C-d");
  ASSERT_TRUE(pane.waitFor("[exit 1]")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("run-time error 5: READ(CON)")) << pane.screen();
  EXPECT_TRUE(pane.hasLine("- end of file")) << pane.screen();
  EXPECT_FALSE(pane.hasLine("Stop - Program terminated.")) << pane.screen();
}

// With --strict a person's mistake ends the run as redirected input does.
TEST_F(TerminalMistakeTest, StrictEndsTheRunAtTheMistake) {
  TmuxPane pane(command(" --strict"), dir.path());
  ASSERT_TRUE(pane.started());
  std::vector<Step> steps = typedThreePoles();
  steps.resize(14);
  steps.back().line = "ten";
  ASSERT_NO_FATAL_FAILURE(play(pane, steps));
  ASSERT_TRUE(pane.waitFor("[exit 1]")) << pane.screen();
  EXPECT_TRUE(waitForEnd(pane, " NUMBER OF ROOT LOCUS POINTS WANTED\nten\n\n"
                               "run-time error 1: READ(CON)\n"
                               "- character not allowed in a number\n[exit 1]"))
      << pane.screen();
  EXPECT_FALSE(std::filesystem::exists(dir.file("three_poles.dat")));
}

}  // namespace
}  // namespace rl::testing
