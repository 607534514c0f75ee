// The program's blocking waits against a deferred signal: one that is
// pending before the wait ends it at once, a write with a signal pending
// still hands over what is taken at once, and a closed pipe is a failure
// (EPIPE), never the end of the process.
#include "seams/interruptible_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_size_cap.h"

namespace rl::seams {
namespace {

// Deferred signals as the waits see them, with the pending one set by hand.
class FakeSignals : public DeferredSignals {
 public:
  int pending = 0;
  int pendingSignal() const override { return pending; }
  sigset_t deferredSet() const override {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
  }
  void handleContinue() const override {}
};

class InterruptibleWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  // A deferred signal, received and not yet acted on.
  void signalArrives() { guard_.pending = SIGTERM; }
  // Fills the pipe so the next byte would wait.
  void fillPipe() {
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    std::string block(65536, 'x');
    while (write(fds_[1], block.data(), block.size()) > 0) {
    }
    fcntl(fds_[1], F_SETFL, 0);
  }
  int fds_[2] = {-1, -1};
  FakeSignals guard_;
};

TEST_F(InterruptibleWaitTest, PendingSignalEndsAWaitForInputAtOnce) {
  signalArrives();
  pollfd p{fds_[0], POLLIN, 0};
  try {
    pollWatching(p, -1, &guard_);
    FAIL() << "the wait went on";
  } catch (const Interrupted& i) {
    EXPECT_EQ(i.signal, SIGTERM);
  }
}

TEST_F(InterruptibleWaitTest, WriteWithASignalPendingDeliversWhatFitsAndGivesUpOnAFullPipe) {
  signalArrives();
  EXPECT_EQ(writeWatching(fds_[1], "taken", &guard_), 0);
  char got[8] = {};
  ASSERT_EQ(read(fds_[0], got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), "taken");
  fillPipe();
  EXPECT_THROW(writeWatching(fds_[1], "waits", &guard_), Interrupted);
}

TEST_F(InterruptibleWaitTest, ClosedPipeIsAFailureNotTheEndOfTheProcess) {
  close(fds_[0]);
  fds_[0] = -1;
  EXPECT_EQ(writeWatching(fds_[1], "nobody reads", &guard_), EPIPE);
  EXPECT_EQ(writeWatching(fds_[1], "nobody reads", nullptr), EPIPE);
  EXPECT_EQ(guard_.pendingSignal(), 0);
}

// Pieces go out in order, however many there are and however long, and a
// failure part of the way says how much was written.
TEST(WriteAll, PiecesAreWrittenInOrderAndAFailureCountsWhatWentOut) {
  std::vector<std::string> texts;
  for (int i = 0; i < 150; ++i) texts.push_back(std::string(static_cast<std::size_t>(i % 7) * 300, static_cast<char>('a' + i % 26)));
  std::vector<std::string_view> pieces(texts.begin(), texts.end());
  std::string expected;
  for (const std::string& t : texts) expected += t;
  char path[] = "/tmp/rootlocus-writeall-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::size_t written = 1;
  EXPECT_EQ(writeAll(fd, pieces, written), 0);
  EXPECT_EQ(written, expected.size());
  std::string back(expected.size() + 1, '\0');
  EXPECT_EQ(pread(fd, back.data(), back.size(), 0), static_cast<ssize_t>(expected.size()));
  back.resize(expected.size());
  EXPECT_TRUE(back == expected);
  {
    const rl::testing::FileSizeCap cap(expected.size() + 1000);
    EXPECT_EQ(writeAll(fd, pieces, written), EFBIG);
    EXPECT_EQ(written, 1000u);
  }
  close(fd);
  unlink(path);
  EXPECT_EQ(writeAll(-1, pieces, written), EBADF);
  EXPECT_EQ(written, 0u);
}

}  // namespace
}  // namespace rl::seams
