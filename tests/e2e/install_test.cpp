// `cmake --install` puts the program, its manual page and the examples under
// a prefix, and the installed program runs from any folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace rl::testing {
namespace {

std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ProgramRun shell(const std::string& command, const std::string& cwd) {
  return runProgram("/bin/sh", {"-c", command}, "", cwd, {}, 120);
}

TEST(InstallTest, InstalledProgramManualAndExamplesWorkFromAnotherFolder) {
  TempDir prefix, work;
  if (shell("command -v cmake", work.path()).exitStatus != 0)
    GTEST_SKIP() << "cmake is not on PATH; install test skipped";

  auto install = shell(
      "cmake --install " + shellQuote(RL_BINARY_DIR) + " --prefix " + shellQuote(prefix.path()),
      work.path());
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

  const fs::path root = prefix.path();
  const fs::path program = root / "bin" / "rootlocus";
  const fs::path examples = root / "share" / "rootlocus" / "examples";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_TRUE(fs::exists(root / "share" / "man" / "man1" / "rootlocus.1"));
  EXPECT_TRUE(fs::exists(examples / "README.md"));

  auto version = runProgram(program.string(), {"--version"}, "", work.path());
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "rootlocus 1.0.0\n");

  // One example session, run in a folder of its own with a copy of the
  // installed problem file.
  const std::string name = "three_poles";
  fs::copy_file(examples / (name + ".dat"), fs::path(work.path()) / (name + ".dat"));
  auto run = runProgram(program.string(), {"--display=none"},
                        readFile((examples / (name + ".in")).string()), work.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(work.file(name + ".lst")), readFile((examples / (name + ".lst")).string()));
}

}  // namespace
}  // namespace rl::testing
