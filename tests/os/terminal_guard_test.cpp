/*
 * Runs the guard against a pseudo terminal and looks at what it leaves behind: the settings read
 * back from the slave end and the bytes that arrive at the master end. The fixture records the
 * settings as a baseline, spoil() moves them away from it, and the guard's restore, destructor or
 * signal handler has to bring them back. Cases about fatal signals fork a child, because the
 * signal ends the process; the parent then judges the wait status, the shared terminal and a
 * report pipe. Cases that need no terminal use pipes or -1 as descriptors.
 */
#include "os/terminal_guard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "support/pty.h"

namespace rl::host {
namespace {

using rl::testing::drain;

class TerminalGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(rl::testing::openPseudoTerminal(master_, slave_));
    // Output as written, so the master sees the sequences byte for byte.
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    t.c_oflag &= static_cast<tcflag_t>(~OPOST);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
    // The baseline is taken after OPOST is off, so that change doesn't count as a difference
    // later.
    original_ = t;
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }
  termios now() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  // Alters local flags and a control character alike, so a restore is tested on both parts of the
  // settings.
  void spoil() {
    termios t = now();
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 0;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
  }
  void expectOriginal() const { rl::testing::expectSettingsAsFound(slave_, original_); }

  int master_ = -1;
  int slave_ = -1;
  termios original_{};
};

TEST_F(TerminalGuardTest, RestorePutsSettingsBackAndWritesSequence) {
  TerminalGuard guard(slave_, slave_);
  ASSERT_TRUE(guard.setRestoreSequence("\x1b[?1049l\x1b[?25h"));
  spoil();
  guard.restore();
  expectOriginal();
  // 8 bytes for the first escape sequence and 6 for the second make the 14 asked for.
  EXPECT_EQ(drain(master_, 14), "\x1b[?1049l\x1b[?25h");
}

TEST_F(TerminalGuardTest, WritesSlotsInOrderAndSkipsClearedOnes) {
  TerminalGuard guard(slave_, slave_);
  // Filled in the order 1, 0, 3, with slot 2 left unset: "AC" can only come from walking the slots
  // by number, not by time of setting.
  ASSERT_TRUE(guard.setRestoreSequence("B", 1));
  ASSERT_TRUE(guard.setRestoreSequence("A", 0));
  ASSERT_TRUE(guard.setRestoreSequence("C", 3));
  guard.clearRestoreSequence(1);
  guard.restore();
  EXPECT_EQ(drain(master_, 2), "AC");
}

TEST_F(TerminalGuardTest, RestoreWritesEachSequenceOnceAndSaysSoToWhoeverClears) {
  TerminalGuard guard(slave_, slave_);
  ASSERT_TRUE(guard.setRestoreSequence("A", 0));
  ASSERT_TRUE(guard.setRestoreSequence("B", 1));
  // True means the sequence was still waiting to be written; the second call finds the slot empty
  // and gets false.
  EXPECT_TRUE(guard.clearRestoreSequence(1));
  EXPECT_FALSE(guard.clearRestoreSequence(1));
  ASSERT_TRUE(guard.setRestoreSequence("B", 1));
  guard.restore();
  EXPECT_EQ(drain(master_, 2), "AB");
  // restore() used up both slots, so whoever clears afterwards learns that the sequence has
  // already gone out.
  EXPECT_FALSE(guard.clearRestoreSequence(0));
  EXPECT_FALSE(guard.clearRestoreSequence(1));
  guard.restore();
  EXPECT_EQ(drain(master_, 1), "");
}

TEST_F(TerminalGuardTest, RefusesSequenceTooLongOrSlotOutOfRange) {
  TerminalGuard guard(slave_, slave_);
  ASSERT_TRUE(guard.setRestoreSequence("keep"));
  // A refused call must leave the slot as it was: "keep" is still written at the end.
  EXPECT_FALSE(guard.setRestoreSequence(std::string(TerminalGuard::kMaxSequence + 1, 'x')));
  // Slots count from 0, so kSlots itself is the first number out of range.
  EXPECT_FALSE(guard.setRestoreSequence("x", TerminalGuard::kSlots));
  // Exactly kMaxSequence bytes still fit. The slot is cleared again below so that only "keep"
  // reaches the master.
  EXPECT_TRUE(guard.setRestoreSequence(std::string(TerminalGuard::kMaxSequence, 'y'), 1));
  guard.clearRestoreSequence(1);
  guard.restore();
  EXPECT_EQ(drain(master_, 4), "keep");
}

TEST_F(TerminalGuardTest, DestructionRestores) {
  {
    TerminalGuard guard(slave_, slave_);
    guard.setRestoreSequence("bye");
    spoil();
  }
  expectOriginal();
  EXPECT_EQ(drain(master_, 3), "bye");
}

TEST_F(TerminalGuardTest, RawModeScopeTurnsOffLineEditingAndEchoButKeepsSignals) {
  {
    RawModeScope raw(slave_);
    ASSERT_TRUE(raw.active());
    termios t = now();
    EXPECT_FALSE(t.c_lflag & ICANON);
    EXPECT_FALSE(t.c_lflag & ECHO);
    // With ISIG on, the interrupt key still raises its signal while line editing is off.
    EXPECT_TRUE(t.c_lflag & ISIG);
    // A minimum of 1 makes a read wait for a byte instead of returning empty.
    EXPECT_EQ(t.c_cc[VMIN], 1);
  }
  expectOriginal();
}

TEST(TerminalGuardPlain, NonTerminalIsLeftAloneButStillGetsSequences) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    RawModeScope raw(fds[0]);
    EXPECT_FALSE(raw.active());
  }
  // The two descriptors have separate roles: the sequence goes to the second, the pipe's write
  // end, and is read back from the first.
  TerminalGuard guard(fds[0], fds[1]);
  guard.setRestoreSequence("s");
  guard.restore();
  EXPECT_EQ(drain(fds[0], 1), "s");
  close(fds[0]);
  close(fds[1]);
}

// Signal handlers belong to the whole process, so a second guard is refused until the first gives
// them up. The descriptors are -1 as no terminal takes part.
TEST(TerminalGuardPlain, OnlyOneGuardHoldsTheSignalHandlers) {
  TerminalGuard first(-1, -1);
  TerminalGuard second(-1, -1);
  ASSERT_TRUE(first.installSignalHandlers());
  EXPECT_FALSE(second.installSignalHandlers());
  first.removeSignalHandlers();
  EXPECT_TRUE(second.installSignalHandlers());
  second.removeSignalHandlers();
}

TEST(TerminalGuardPlain, RemovingHandlersPutsPreviousOnesBack) {
  struct sigaction before {};
  // A null new action makes sigaction only report the current one.
  sigaction(SIGTERM, nullptr, &before);
  {
    // No removal is called here; the guard's destructor has to put the old handler back at the end
    // of the block.
    TerminalGuard guard(-1, -1);
    ASSERT_TRUE(guard.installSignalHandlers());
    struct sigaction during {};
    sigaction(SIGTERM, nullptr, &during);
    EXPECT_EQ(during.sa_handler, &TerminalGuard::onSignal);
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A change of the window's size runs the resize hook once, at the next
// handleContinue() and not inside the handler; a read under way goes on.
TEST(TerminalGuardPlain, AResizeRunsTheResizeHookOnceAtTheNextHandleContinue) {
  TerminalGuard guard(-1, -1);
  ASSERT_TRUE(guard.installSignalHandlers());
  int resizes = 0;
  guard.setResizeHook([&] { ++resizes; });
  // With no signal received yet, this must not run the hook.
  guard.handleContinue();
  EXPECT_EQ(resizes, 0);
  // raise() returns after the handler has run, so a count of 0 below shows that the handler itself
  // left the hook alone. Two signals before one handleContinue() merge into a single run.
  raise(SIGWINCH);
  raise(SIGWINCH);
  EXPECT_EQ(resizes, 0);
  guard.handleContinue();
  EXPECT_EQ(resizes, 1);
  guard.handleContinue();
  EXPECT_EQ(resizes, 1);
  struct sigaction during {};
  sigaction(SIGWINCH, nullptr, &during);
  // SA_RESTART lets the system resume an interrupted read instead of failing it with EINTR.
  EXPECT_NE(during.sa_flags & SA_RESTART, 0);
  guard.removeSignalHandlers();
  sigaction(SIGWINCH, nullptr, &during);
  EXPECT_NE(during.sa_handler, &TerminalGuard::onResize);
}

TEST(TerminalGuardPlain, LeavesAnIgnoredSignalIgnored) {
  struct sigaction ignore {
  }, before{}, during{};
  // A process can inherit an ignored SIGHUP, as under nohup; installing handlers must not undo
  // that choice.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
  {
    TerminalGuard guard(-1, -1);
    ASSERT_TRUE(guard.installSignalHandlers());
    sigaction(SIGHUP, nullptr, &during);
  }
  // The earlier action goes back before the check, so later tests in this process don't run with
  // SIGHUP ignored.
  sigaction(SIGHUP, &before, nullptr);
  EXPECT_EQ(during.sa_handler, SIG_IGN);
}

// The emergency flush of the child below reports through this descriptor.
int flushReportFd = -1;
// Takes no arguments, hence the global descriptor. It uses just write and _exit, which are both
// allowed inside a signal handler.
void reportFlush() {
  if (write(flushReportFd, "F", 1) < 0) _exit(3);
}

class GuardSignalTest : public TerminalGuardTest, public ::testing::WithParamInterface<int> {};

TEST_P(GuardSignalTest, SignalRestoresFlushesAndEndsByThatSignal) {
  int signo = GetParam();
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // These signals dump core by default; a limit of zero keeps the test from leaving core files.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    flushReportFd = report[1];
    TerminalGuard guard(slave_, slave_);
    guard.setRestoreSequence("R");
    guard.setEmergencyFlush(&reportFlush);
    // Exit codes tell the parent what went wrong: 2 for handlers not installed, 3 for a failed
    // report, 0 for a signal that didn't end the child.
    if (!guard.installSignalHandlers()) _exit(2);
    spoil();
    raise(signo);
    // _exit keeps a surviving child from returning into the test runner and running its remaining
    // tests a second time.
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signo);
  // The child worked on the same terminal, and the parent's open slave keeps it alive for this
  // check.
  expectOriginal();
  EXPECT_EQ(drain(master_, 1), "R");
  EXPECT_EQ(drain(report[0], 1), "F");
  close(report[0]);
}

// The names become part of the test names, so they must be distinct and hold only letters, digits
// or underscores. A signal not listed, say number 10, becomes "Signal10".
std::string signalName(const ::testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case SIGINT:
      return "Interrupt";
    case SIGTERM:
      return "Terminate";
    case SIGHUP:
      return "HangUp";
    case SIGQUIT:
      return "Quit";
    case SIGSEGV:
      return "SegmentationFault";
    case SIGABRT:
      return "Abort";
    default:
      return "Signal" + std::to_string(info.param);
  }
}

// These end the process on first arrival, unlike the signals of the deferred suite below, which
// are first recorded.
INSTANTIATE_TEST_SUITE_P(TerminalGuard, GuardSignalTest,
                         ::testing::Values(SIGQUIT, SIGSEGV, SIGABRT), signalName);

// What the child below found after its first signal: "P" when the signal
// was pending and the process still running, "N" when not.
class DeferredSignalTest : public TerminalGuardTest, public ::testing::WithParamInterface<int> {
 protected:
  // Runs `afterFirst` in a child after one `signo`; returns its wait status.
  template <class F>
  int inChild(int signo, int report, F afterFirst) {
    pid_t child = fork();
    if (child == 0) {
      flushReportFd = report;
      TerminalGuard guard(slave_, slave_);
      guard.setRestoreSequence("R");
      guard.setEmergencyFlush(&reportFlush);
      if (!guard.installSignalHandlers()) _exit(2);
      spoil();
      raise(signo);
      // Reaching this line at all shows that the process outlived the first signal.
      if (write(report, guard.pendingSignal() == signo ? "P" : "N", 1) < 0) _exit(3);
      // If this returns, the child exits with 0 and the caller's WIFSIGNALED check fails.
      afterFirst(guard);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }
};

TEST_P(DeferredSignalTest, RestoresAndRecordsThenEndBySignalEndsTheProcess) {
  int signo = GetParam();
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  int status = inChild(signo, report[1], [&](TerminalGuard& g) { g.endBySignal(signo); });
  close(report[1]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signo);
  expectOriginal();
  // Only the first byte is compared, so the test makes no demand on anything written after it.
  EXPECT_EQ(drain(master_, 2).substr(0, 1), "R");
  EXPECT_EQ(drain(report[0], 1), "P");  // recorded, not flushed: no "F"
  close(report[0]);
}

TEST_P(DeferredSignalTest, SecondSignalWhilePendingEndsAtOnceWithEmergencyFlush) {
  int signo = GetParam();
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  int status = inChild(signo, report[1], [&](TerminalGuard&) { raise(signo); });
  close(report[1]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signo);
  // "P" was written between the two signals and "F" by the flush, so the order proves that the
  // flush belongs to the second.
  EXPECT_EQ(drain(report[0], 2), "PF");
  close(report[0]);
}

INSTANTIATE_TEST_SUITE_P(TerminalGuard, DeferredSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP), signalName);

}  // namespace
}  // namespace rl::host
