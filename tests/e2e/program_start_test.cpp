#include <gtest/gtest.h>

#include "support/run_program.h"

namespace rl::testing {
namespace {

TEST(ProgramStartTest, UnknownOptionPrintsUsageAndExitsWithStatus2) {
  TempDir dir;
  auto run = runProgram(RL_PROGRAM, {"--frobnicate"}, "", dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("unknown option '--frobnicate'"), std::string::npos);
  EXPECT_NE(run.err.find("Usage: rootlocus"), std::string::npos);
}

TEST(ProgramStartTest, HelpAndVersionGoToStandardOutput) {
  TempDir dir;
  auto help = runProgram(RL_PROGRAM, {"--help"}, "", dir.path());
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--printer=DEST"), std::string::npos);
  auto version = runProgram(RL_PROGRAM, {"--version"}, "", dir.path());
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("rootlocus ", 0), 0u);
}

TEST(ProgramStartTest, LiveViewAskedForAndUnavailableStopsBeforeTheFirstQuestion) {
  TempDir dir;
  struct Case {
    const char* option;
    const char* says;
  };
  const Case cases[] = {
      {"--display=terminal", "rootlocus: --display=terminal: standard output is not a terminal\n"},
      {"--display=window", "rootlocus: --display=window: cannot open a window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    auto run = runProgram(RL_PROGRAM, {c.option}, "1\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace rl::testing
