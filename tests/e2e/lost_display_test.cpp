// A display server that dies under the plot window mid-sweep: the program
// says so in one line on standard error, writes out and closes its files
// (the listing ends with its last complete line) and ends with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/xvfb_server.h"

namespace rl::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Display mode 1, listing to list.txt, G = 1/(s^40 + 1) typed as
// coefficients: a long sweep.
std::string longSweep() {
  std::string s = "1\n2\nlist.txt\n1\n2\n0\n1\n40\n1";
  for (int i = 0; i < 39; ++i) s += i % 20 == 19 ? "\n0" : " 0";
  return s + " 1\n3\n0 0.5 1\n32767\n";
}

long fileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Starts the program on `display` with the script on standard input and
// its output in files of `dir`.
pid_t startWithWindow(const TempDir& dir, const std::string& display) {
  writeFile(dir.file("script.in"), longSweep());
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    int in = open("script.in", O_RDONLY);
    int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    execl(RL_PROGRAM, RL_PROGRAM, "--display=window", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Polls `ready` for at most 30 seconds.
template <class F>
bool within30s(F ready) {
  auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(LostDisplayTest, ServerDyingMidSweepIsReportedAndTheListingKept) {
#ifndef RL_HAVE_SDL2
  GTEST_SKIP() << "built without SDL2";
#endif
  if (!x11::onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  x11::Xvfb server;
  ASSERT_TRUE(server.start());
  TempDir dir;
  const std::string listing = dir.file("list.txt");
  pid_t pid = startWithWindow(dir, server.display());
  ASSERT_GT(pid, 0);
  int status = 0;
  const bool sweeping = within30s([&] { return fileSize(listing) > 200000; });
  if (sweeping) server.stop(SIGKILL);
  const bool ended = within30s([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(sweeping) << readFile(dir.file("err.txt"));
  ASSERT_TRUE(ended) << "still running after its display server died";

  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readFile(dir.file("err.txt")),
            "rootlocus: the display " + server.display() + " was lost; the run ends\n");
  const std::string text = readFile(listing);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(text.find("OPEN LOOP POLES OF GH"), std::string::npos);
  // Written out to the last line: the last gain's block is whole (its
  // line, two headings and the 40 poles), not cut where a buffer ended.
  const std::size_t last = text.rfind("  GAIN = ");
  ASSERT_NE(last, std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n", last); at != std::string::npos;
       at = text.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 43u);
}

}  // namespace
}  // namespace rl::testing
