// The built program run as a user would with redirected input: the whole
// standard output compared byte for byte with the expected dialogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/transcript.h"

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

// Start-up questions, G(s) = 1/(s(s+4)) typed with unity feedback, and one
// pass of two gains ended by Enter.
Transcript& firstPass(Transcript& t, std::string_view mode, std::string_view dest,
                      std::string_view listingName = "") {
  t.startUp(mode, dest, "1", listingName);
  return t.factoredG({{}, {}, "1", {"0", "-4"}, {}}).unityH().gains("1 0 2", "2").key("");
}

TEST(DialogueEndToEndTest, ShortRunShowsTheDialogueAndStops) {
  Transcript t;
  firstPass(t, "1", "0").rerun({"N"}).save("N").another({"N"}).stop();
  SealedRun r;
  auto run = r.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("printer.txt")));  // destination 0
}

TEST(DialogueEndToEndTest, TwoProblemsInOneRun) {
  Transcript t;
  firstPass(t, "3", "0").rerun({"Y"}).gains("0 1 1", "3").changeOutput("N").key("q");
  t.rerun({"N"}).save("N").another({"Y"});
  firstPass(t, "2", "2", "list.txt").rerun({"N"}).save("n").another({"n"}).stop();
  SealedRun r;
  auto run = r.go(t.script());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::exists(r.dir.file("list.txt")));
}

TEST(DialogueEndToEndTest, BlankListingFileNameTakesTheCommandLineWord) {
  Transcript t;
  firstPass(t, "1", "2", "").rerun({"N"}).save("N").another({"N"}).stop();
  SealedRun r;
  auto run = r.go(t.script(), {"named.lis"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, t.screen());
  EXPECT_TRUE(std::filesystem::exists(r.dir.file("named.lis")));
}

TEST(DialogueEndToEndTest, EndOfInputAtAQuestionIsTheErrorStop) {
  Transcript t;
  firstPass(t, "1", "0").rerun({"N"});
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
