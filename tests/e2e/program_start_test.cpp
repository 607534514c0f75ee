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

}  // namespace
}  // namespace rl::testing
