/*
 * Checks that a speaker rings by writing a bell character to the terminal at a given path. Beeps
 * are made in a forked child with its standard output redirected, and the bells are counted at the
 * master end of a pseudo terminal. The last test beeps in its own process to find out when the
 * path is opened.
 */
#include "os/tty_speaker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/pty.h"

namespace rl::host {
namespace {

using rl::testing::drain;

class TtySpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slave is held open so the terminal survives between the speaker's
    // opens.
    ASSERT_NO_FATAL_FAILURE(rl::testing::openPseudoTerminal(master_, slave_, &slavePath_));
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
      // After dup2, descriptor 1 is the child's own copy of the write end, so both original
      // descriptors can go.
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      TtySpeaker speaker(path, std::chrono::milliseconds(0));
      for (int i = 0; i < times; ++i) speaker.beep();
      _exit(0);
    }
    close(out[1]);
    std::string written = drain(out[0], 0);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    // The error texts can't equal the empty string the tests expect, so a crashed child fails the
    // test.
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
  // Beeps that can't reach a terminal must still return normally, or the child would not exit with
  // 0.
  EXPECT_EQ(beepInChild("/nonexistent/tty", 3), "");
  EXPECT_EQ(drain(master_, 0), "");
}

TEST_F(TtySpeakerTest, OpensTheTerminalOnlyWhenFirstNeeded) {
  // The process id keeps parallel runs apart; unlink clears a leftover that would make symlink
  // fail.
  std::string later = ::testing::TempDir() + "tty_speaker_later_" + std::to_string(getpid());
  unlink(later.c_str());
  // The path doesn't exist yet at this point, so an open made in the constructor would find
  // nothing.
  TtySpeaker speaker(later, std::chrono::milliseconds(0));
  ASSERT_EQ(symlink(slavePath_.c_str(), later.c_str()), 0);
  speaker.beep();
  unlink(later.c_str());
  EXPECT_EQ(drain(master_, 1), "\a");
}

}  // namespace
}  // namespace rl::host
