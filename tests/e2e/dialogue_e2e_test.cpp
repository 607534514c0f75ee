// The built program run as a user would with redirected input: the whole
// standard output compared byte for byte with the expected dialogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/transcript.h"
#include "support/run_program.h"

namespace rl::testing {
namespace {

// Nothing leaves the temporary folder: no window, no picture on the
// terminal, the printer a file in the folder.
struct SealedRun {
  TempDir dir;
  std::vector<std::string> args() const {
    return {"--display=none", "--printer=" + dir.file("printer.txt")};
  }
  ProgramRun go(const std::string& script, std::vector<std::string> words = {}) const {
    auto a = args();
    if (!words.empty()) a.push_back("--");
    a.insert(a.end(), words.begin(), words.end());
    return runProgram(RL_PROGRAM, a, script, dir.path());
  }
};

TEST(DialogueEndToEndTest, ShortRunShowsTheDialogueAndStops) {
  Transcript t;
  t.startUp("1", "0", "1").rerun({"N"}).save("N").another({"N"}).stop();
  SealedRun r;
  auto run = r.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("printer.txt")));  // destination 0
}

TEST(DialogueEndToEndTest, TwoProblemsInOneRun) {
  Transcript t;
  t.startUp("3", "0", "1").rerun({"Y"}).changeOutput("N").rerun({"N"}).save("N").another({"Y"});
  t.startUp("2", "2", "1", "list.txt").rerun({"N"}).save("n").another({"n"}).stop();
  SealedRun r;
  auto run = r.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::exists(r.dir.file("list.txt")));
}

TEST(DialogueEndToEndTest, BlankListingFileNameTakesTheCommandLineWord) {
  Transcript t;
  t.startUp("1", "2", "1", "").rerun({"N"}).save("N").another({"N"}).stop();
  SealedRun r;
  auto run = r.go(t.script(), {"named.lis"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_TRUE(std::filesystem::exists(r.dir.file("named.lis")));
}

TEST(DialogueEndToEndTest, EndOfInputAtAQuestionIsTheErrorStop) {
  Transcript t;
  t.startUp("1", "0", "1").rerun({"N"});
  SealedRun r;
  auto run = r.go(t.script());
  EXPECT_EQ(run.exitStatus, 1);
  // The last thing shown is the question whose read failed.
  t.prompt("     Save this problem to disk?? (Y/N) ");
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err.rfind("\r\nrun-time error ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(": READ(CON)\r\n- "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace rl::testing
