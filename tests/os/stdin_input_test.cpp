/*
 * Checks how StdinInput turns the bytes of a descriptor into lines, single bytes and waits, all
 * drawing on one buffer. Most tests send a script into the fixture's pipe, close the write end to
 * mark the end of input, and read until nullopt. Where bytes must arrive late, or are more than
 * the pipe can hold, a second thread writes them. Other tests tie the input to a TerminalGuard, so
 * that a signal ends a wait, or bound the length of a line, on a pipe and on the endless
 * /dev/zero.
 */
#include "os/stdin_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "seams/line_keyboard.h"

namespace rl::host {
namespace {

// A pipe whose read end feeds the input under test.
class StdinInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    closeWriter();
    close(fds_[0]);
  }
  // A write may take only part of the bytes, hence the loop. It blocks while the pipe is full, so
  // anything larger than the pipe must be sent from another thread than the reader's.
  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = write(fds_[1], bytes.data(), bytes.size());
      ASSERT_GT(n, 0);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // May be called twice, by a test and then by TearDown; the -1 stops the second call from closing
  // a number that may by then belong to another file.
  void closeWriter() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  // Returns only at the end of input, so the writer must be closed beforehand or by another
  // thread.
  std::vector<std::string> allLines(StdinInput& in) {
    std::vector<std::string> lines;
    while (auto line = in.readLine()) lines.push_back(*line);
    return lines;
  }
  int readFd() const { return fds_[0]; }

  int fds_[2] = {-1, -1};
};

using Lines = std::vector<std::string>;

TEST_F(StdinInputTest, SplitsAtLfAndCrLfAlike) {
  // The lone LF after "three" makes an empty line, while the line end after "last" starts no
  // further one: five lines in all.
  send("one\r\ntwo\nthree\r\n\nlast\r\n");
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(allLines(in), (Lines{"one", "two", "three", "", "last"}));
}

TEST_F(StdinInputTest, KeepsACarriageReturnInsideALine) {
  send("a\rb\n");
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(allLines(in), (Lines{"a\rb"}));
}

TEST_F(StdinInputTest, ReturnsLastLineWithoutLineEnd) {
  send("first\nno end");
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(allLines(in), (Lines{"first", "no end"}));
}

TEST_F(StdinInputTest, TakesCrAtVeryEndOfInputAsLineEnd) {
  send("cut\r");
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(allLines(in), (Lines{"cut"}));
}

// The end, once met, holds for every way of reading, and a wait reports it as kEnd rather than as
// a timeout.
TEST_F(StdinInputTest, StaysAtEndOfInput) {
  send("x\n");
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(in.readLine(), "x");
  EXPECT_EQ(in.readLine(), std::nullopt);
  EXPECT_EQ(in.readLine(), std::nullopt);
  EXPECT_EQ(in.readByte(), std::nullopt);
  EXPECT_EQ(in.waitForByte(0), StdinInput::Arrival::kEnd);
}

TEST_F(StdinInputTest, EmptyInputHasNoLines) {
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(in.readLine(), std::nullopt);
}

TEST_F(StdinInputTest, JoinsALineSplitAcrossManyReads) {
  StdinInput in(readFd());
  std::thread writer([this] {
    for (char c : std::string("piecewise\r\nnext\n")) {
      send(std::string(1, c));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    closeWriter();
  });
  Lines lines = allLines(in);
  // Joined before the check; a thread object destroyed while still joinable would end the whole
  // program.
  writer.join();
  EXPECT_EQ(lines, (Lines{"piecewise", "next"}));
}

TEST_F(StdinInputTest, JoinsCrAndLfArrivingInSeparateReads) {
  StdinInput in(readFd());
  // A CR that ends the buffered bytes cannot be judged yet: an LF next makes it part of the line
  // end, while another character would keep it in the line.
  send("abc\r");
  ASSERT_EQ(in.awaitMore(-1), StdinInput::Arrival::kReady);  // the CR ends this read
  send("\ndef\n");
  closeWriter();
  EXPECT_EQ(allLines(in), (Lines{"abc", "def"}));
}

TEST_F(StdinInputTest, ReturnsAHugeLineWhole) {
  std::string huge(3 * 1024 * 1024 + 17, 'q');
  StdinInput in(readFd());
  std::thread writer([&] {
    send(huge + "\r\ntail");
    closeWriter();
  });
  Lines lines = allLines(in);
  writer.join();
  // Fatal, because the checks below index both lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), huge.size());
  EXPECT_EQ(lines[0], huge);
  EXPECT_EQ(lines[1], "tail");
}

TEST_F(StdinInputTest, InterleavesLinesAndBytesInOrder) {
  send("line1\nab\x1b[Aline2\r\nz");
  closeWriter();
  StdinInput in(readFd());
  EXPECT_EQ(in.readLine(), "line1");
  EXPECT_EQ(in.readByte(), 'a');
  EXPECT_EQ(in.readByte(), 'b');
  EXPECT_EQ(in.buffered().substr(0, 3), "\x1b[A");
  // Drops just the three bytes of the escape sequence, so the next line starts at the "l" of
  // "line2".
  in.consume(3);
  EXPECT_EQ(in.readLine(), "line2");
  EXPECT_EQ(in.readByte(), 'z');
  EXPECT_EQ(in.readByte(), std::nullopt);
  EXPECT_EQ(in.readLine(), std::nullopt);
}

TEST_F(StdinInputTest, ByteReadLeavesRestOfChunkForNextLine) {
  send("yes\nno\n");
  StdinInput in(readFd());
  // The write end is still open here, so the byte must come back without waiting for the end of
  // input.
  EXPECT_EQ(in.readByte(), 'y');
  closeWriter();
  EXPECT_EQ(allLines(in), (Lines{"es", "no"}));
}

TEST_F(StdinInputTest, WaitTimesOutWhenNothingArrivesAndKeepsTheByteWhenItDoes) {
  StdinInput in(readFd());
  EXPECT_EQ(in.waitForByte(10), StdinInput::Arrival::kTimedOut);
  send("k");
  EXPECT_EQ(in.waitForByte(1000), StdinInput::Arrival::kReady);
  // A wait does not take the byte: a second one, with no time allowed, still finds it, and so does
  // the read after it.
  EXPECT_EQ(in.waitForByte(0), StdinInput::Arrival::kReady);
  EXPECT_EQ(in.readByte(), 'k');
}

TEST_F(StdinInputTest, ReadsANonBlockingDescriptor) {
  ASSERT_EQ(fcntl(readFd(), F_SETFL, fcntl(readFd(), F_GETFL) | O_NONBLOCK), 0);
  StdinInput in(readFd());
  std::thread writer([this] {
    // The delay lets the reader find the pipe empty first. A non-blocking read then fails with
    // EAGAIN, which must lead to a wait and not be taken for the end of input.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    send("late\n");
    closeWriter();
  });
  EXPECT_EQ(in.readLine(), "late");
  writer.join();
  EXPECT_EQ(in.readLine(), std::nullopt);
}

TEST_F(StdinInputTest, PipeIsNotATerminal) {
  StdinInput in(readFd());
  EXPECT_FALSE(in.isTerminal());
}

// A deferred signal ends every kind of wait with Interrupted, whether it
// came before the wait began or while it lasted.
TEST_F(StdinInputTest, PendingSignalEndsTheWaitWithInterrupted) {
  // Declared before the input, which is given a pointer to it, so that the guard is destroyed
  // last.
  TerminalGuard guard(-1, -1);
  ASSERT_TRUE(guard.installSignalHandlers());
  StdinInput in(readFd());
  in.watchInterrupts(&guard);
  send("one\n");
  EXPECT_EQ(in.readLine(), "one");  // buffered input needs no wait
  raise(SIGTERM);
  try {
    in.readLine();
    ADD_FAILURE() << "no seams::Interrupted";
  } catch (const seams::Interrupted& i) {
    EXPECT_EQ(i.signal, SIGTERM);
  }
  // No second signal is raised: the first stays pending after it has been thrown, and ends these
  // waits too.
  EXPECT_THROW(in.readByte(), seams::Interrupted);
  EXPECT_THROW(in.waitForByte(1000), seams::Interrupted);
}

TEST_F(StdinInputTest, SignalDuringTheWaitEndsItWithInterrupted) {
  TerminalGuard guard(-1, -1);
  ASSERT_TRUE(guard.installSignalHandlers());
  StdinInput in(readFd());
  in.watchInterrupts(&guard);
  pthread_t waiter = pthread_self();
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Aimed at the waiting thread; a signal sent to the process could be handled on this one and
    // leave the wait undisturbed.
    pthread_kill(waiter, SIGINT);
  });
  EXPECT_THROW(in.readLine(), seams::Interrupted);  // nothing is ever sent
  signaller.join();
  EXPECT_EQ(guard.pendingSignal(), SIGINT);
}

// Each script ends with the line "next", which must come whole after the
// line under test, however long that was.
TEST_F(StdinInputTest, KeepsAtMostOneCharacterBeyondTheLimit) {
  // With a limit of 4, a longer line comes back as its first 5 characters, so a caller can tell it
  // from one of exactly 4. The CR of a CR LF does not count, so "abcd\r\n" gives "abcd", but a CR
  // inside the line does: "abcd\rxy" gives "abcd\r".
  struct Case {
    const char* text;
    const char* first;
  } cases[] = {
      {"abcd\nnext\n", "abcd"},         {"abcd\r\nnext\n", "abcd"},
      {"abcde\nnext\n", "abcde"},       {"abcdefgh\nnext\n", "abcde"},
      {"abcd\rxy\r\nnext\n", "abcd\r"}, {"abcdefgh\r\nnext", "abcde"},
  };
  for (const auto& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_GT(write(fds[1], c.text, std::strlen(c.text)), 0);
    close(fds[1]);
    StdinInput in(fds[0]);
    EXPECT_EQ(in.readLineUpTo(4), c.first) << c.text;
    EXPECT_EQ(in.readLineUpTo(4), "next") << c.text;
    EXPECT_EQ(in.readLineUpTo(4), std::nullopt) << c.text;
    close(fds[0]);
  }
}

TEST_F(StdinInputTest, CutsALongLineWithoutReadingItAll) {
  StdinInput in(readFd());
  std::thread writer([this] {
    send(std::string(200000, 'z') + "\nafter\n");
    closeWriter();
  });
  auto line = in.readLineUpTo(132);
  // Measured before the next read: at most 4230 bytes are held, out of a line of 200000, so the
  // cut did not wait for the line's end.
  EXPECT_LE(in.buffered().size(), 132u + 2 + 4096);
  EXPECT_EQ(line, std::string(133, 'z'));
  EXPECT_EQ(in.readLineUpTo(132), "after");
  // Joined only after the second read, which skips the rest of the long line; until then the
  // writer may be blocked on a full pipe.
  writer.join();
}

TEST(StdinInputEndless, AnEndlessLineCostsBoundedMemory) {
  // The device gives zero bytes without end, so a read that looked for a line end before returning
  // would hang.
  int fd = open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/zero";
  StdinInput in(fd);
  auto line = in.readLineUpTo(132);
  EXPECT_EQ(line, std::string(133, '\0'));
  EXPECT_LE(in.buffered().size(), 132u + 2 + 4096);
  close(fd);
}

TEST(StdinInputErrors, ClosedDescriptorIsEndOfInput) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  close(fds[0]);
  // The number no longer names an open file, so reading it fails; that failure counts as the end
  // of input.
  StdinInput in(fds[0]);
  EXPECT_EQ(in.readLine(), std::nullopt);
}

// A key wait over redirected input reads no further into an endless line
// than the input's bounded line read.
TEST(StdinInputKeyWait, OverAnEndlessLineTakesItsKeyAtOnce) {
  int fd = open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/zero";
  StdinInput input(fd);
  seams::LineKeyboard keyboard(input);
  const seams::Key key = keyboard.readKey();
  EXPECT_EQ(key.kind, 1);
  // The key is the first byte of the device, a zero.
  EXPECT_EQ(key.code, 0);
  EXPECT_LE(input.buffered().size(), 4096u);
  close(fd);
}

}  // namespace
}  // namespace rl::host
