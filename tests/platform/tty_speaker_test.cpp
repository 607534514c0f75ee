/*
 * Checks the speaker by its bells as they arrive at the master end of a pseudo terminal, which
 * this fixture opens with the POSIX calls directly. A forked child beeps with standard output
 * redirected to a pipe, and a last test beeps in process to see when the path is opened.
 */
#include "platform/tty_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rl::platform {
namespace {

// Waits up to a second for each read while fewer than `expected` bytes are in; after that it takes
// just what is already there. With 1 expected, the first poll may wait, and the next returns at
// once, but a surplus second bell would still be caught. A timeout, error or end of file returns
// what was gathered.
std::string drain(int fd, std::size_t expected) {
  std::string got;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, got.size() >= expected ? 0 : 1000) <= 0) return got;
    char buf[64];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

class TtySpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    // The slave can't be opened until it has been granted and unlocked.
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slavePath_ = ptsname(master_);
    // Held open so the terminal survives between the speaker's opens.
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }

  // Beeps `times` in a child whose standard output is a pipe; returns what
  // reached that standard output.
  std::string beepInChild(const std::string& path, int times) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      TtySpeaker speaker(path, std::chrono::milliseconds(0));
      for (int i = 0; i < times; ++i) speaker.beep();
      // _exit ends the child without running the test program's own exit handlers.
      _exit(0);
    }
    close(out[1]);
    std::string written = drain(out[0], 0);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    // A child that crashed or failed yields a text that no test expects.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return written;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

TEST_F(TtySpeakerTest, WritesOneBellToTheTerminalAndNothingToStandardOutput) {
  EXPECT_EQ(beepInChild(slavePath_, 1), "");
  EXPECT_EQ(drain(master_, 1), "\a");
}

TEST_F(TtySpeakerTest, TwoBeepsRingTwice) {
  EXPECT_EQ(beepInChild(slavePath_, 2), "");
  EXPECT_EQ(drain(master_, 2), "\a\a");
}

TEST_F(TtySpeakerTest, NoTerminalIsSilent) {
  EXPECT_EQ(beepInChild("/nonexistent/tty", 3), "");
  EXPECT_EQ(drain(master_, 0), "");
}

TEST_F(TtySpeakerTest, OpensTheTerminalOnlyWhenFirstNeeded) {
  std::string later = ::testing::TempDir() + "tty_speaker_later_" + std::to_string(getpid());
  unlink(later.c_str());
  TtySpeaker speaker(later, std::chrono::milliseconds(0));
  // The link appears only after the speaker was made, so the bell arrives only if beep() does the
  // opening.
  ASSERT_EQ(symlink(slavePath_.c_str(), later.c_str()), 0);
  speaker.beep();
  unlink(later.c_str());
  EXPECT_EQ(drain(master_, 1), "\a");
}

}  // namespace
}  // namespace rl::platform
