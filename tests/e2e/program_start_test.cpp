#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"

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

// A name with control characters (here: ones that set a terminal's title
// and clear its screen) reaches standard error with them shown as escapes,
// from the command line, typed, as a --csv file, or from the environment;
// the file itself is
// still opened by its real name.
TEST(ProgramStartTest, NamesOnStandardErrorShowTheirControlCharactersAsEscapes) {
  const std::string name = "\x1b]2;PWNED\a\x1b[2Jx.dat";
  const std::string shown = "\\033]2;PWNED\\007\\033[2Jx.dat";
  const std::string notFound =
      "\r\nrun-time error 6: OPEN(" + shown + ")\r\n- file not found: " + shown + "\r\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string err;
    std::vector<std::string> env = {};
  } cases[] = {
      {{"--display=none", name}, "1\n0\n2\n\n", notFound},
      {{"--display=none"}, "1\n0\n2\n" + name + "\n", notFound},
      {{"--display=none", "--csv=" + name + "/c.csv"},
       "",
       "rootlocus: cannot open --csv file '" + shown + "/c.csv': No such file or directory\n"},
      {{"--display=none"},
       "",
       "rootlocus: RL_THREADS=" + shown + " is not a whole number",
       {"RL_THREADS=" + name}},
      {{"--display=none", "--frobnicate=" + name},
       "",
       "rootlocus: unknown option '--frobnicate=" + shown + "'\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const ProgramRun run = runProgram(RL_PROGRAM, c.args, c.input, dir.path(), c.env);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  }
  TempDir dir;
  const ProgramRun listed =
      runProgram(RL_PROGRAM, {"--display=none"}, "1\n2\n" + name + "\n", dir.path());
  EXPECT_EQ(listed.exitStatus, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.file(name)));
}

// What the dynamic loader mapped for a run, as it tells with LD_DEBUG=files:
// the text of every report it wrote into `dir` (one file a process).
std::string loaderReports(const std::string& dir) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("ld.", 0) == 0) all += readFile(entry.path());
  return all;
}

// The libraries a window or sound would bring; none is mapped by a run
// that shows no window.
void expectNoWindowLibraries(const std::string& reports) {
  // The reports are read: the C library the program links is there.
  EXPECT_NE(reports.find("libc.so"), std::string::npos) << reports;
  for (const char* library : {"libSDL2", "libX11", "libxcb", "libpulse", "libasound",
                              "libwayland", "libdbus", "libsndfile"})
    EXPECT_EQ(reports.find(library), std::string::npos) << library;
}

TEST(ProgramStartTest, ARunWithoutAWindowMapsNoWindowOrSoundLibrary) {
  const std::vector<std::string> runs[] = {
      {"--version"}, {"--display=none"}, {"--display=auto"}, {}};
  for (const auto& args : runs) {
    TempDir dir, reports;
    SCOPED_TRACE(args.empty() ? "no options" : args[0]);
    auto run = runProgram(RL_PROGRAM, args, "1\n0\n", dir.path(),
                          {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + reports.file("ld")});
    EXPECT_FALSE(run.timedOut);
    expectNoWindowLibraries(loaderReports(reports.path()));
  }
}

TEST(ProgramStartTest, APictureOnTheTerminalMapsNoWindowOrSoundLibrary) {
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed; terminal tests skipped";
  TempDir dir, reports;
  TmuxPane pane("LD_DEBUG=files LD_DEBUG_OUTPUT=" + shellQuote(reports.file("ld")) + " " +
                    shellQuote(RL_PROGRAM) + " --display=terminal",
                dir.path());
  ASSERT_TRUE(pane.started());
  // The picture's presenter is made before the first question.
  ASSERT_TRUE(pane.waitFor("Enter 1, 2 or 3 ==>")) << pane.screen();
  expectNoWindowLibraries(loaderReports(reports.path()));
}

}  // namespace
}  // namespace rl::testing
