// Files that are not regular files, and lines without end: an endless
// device as standard input or as the problem file, a FIFO or a pipe named as
// the problem file or the listing. Each run ends, with the error stop where
// the data cannot be a problem, never hangs and never grows without bound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/run_program.h"

namespace rl::testing {
namespace {

// G = 1/(s(s+4)), unity feedback, typed in.
const std::string kProblem = "1\n1\n0\n0\n1\n2\n0 -4\n0\n3\n";
// Display mode 1, screen only, the problem loaded from `name`.
std::string loadRun(const std::string& name) {
  return "1\n0\n2\n" + name + "\n";
}
// Display mode 1, the listing to `listing`, one pass of five points.
std::string listingRun(const std::string& listing) {
  return "1\n2\n" + listing + "\n" + kProblem + "0 0.5 1\n5\n\nN\nN\nN\n";
}

// Runs that end by the error stop: standard input from a device (or the
// script), and the error report they must give.
struct Stop {
  const char* name;
  std::string stdinFrom;  // a path; empty: the script
  std::string script;
  std::string report;
};

class SpecialInputStopTest : public ::testing::TestWithParam<Stop> {};

TEST_P(SpecialInputStopTest, EndsWithTheErrorStop) {
  const Stop& c = GetParam();
  TempDir dir;
  auto run = c.stdinFrom.empty()
                 ? runProgram(RL_PROGRAM, {}, c.script, dir.path(), {}, 30)
                 : runProgram("/bin/sh", {"-c", "exec \"$0\" < \"$1\"", RL_PROGRAM, c.stdinFrom},
                              "", dir.path(), {}, 30);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, c.report);
}

INSTANTIATE_TEST_SUITE_P(
    EndlessOrEndedInput, SpecialInputStopTest,
    ::testing::Values(
        Stop{"StandardInputFromAnEndlessDevice", "/dev/zero", "",
             "\r\nrun-time error 10: READ(CON)\r\n- input line too long\r\n"},
        Stop{"ProblemFileFromAnEndlessDevice", "", loadRun("/dev/zero"),
             "\r\nrun-time error 10: READ(/dev/zero)\r\n- input line too long: /dev/zero "
             "(a line longer than 1216 characters)\r\n"},
        // Read only, the pipe ends where the test's script ends.
        Stop{"StandardInputNamedAsTheProblemFile", "", loadRun("/dev/stdin"),
             "\r\nrun-time error 5: READ(/dev/stdin)\r\n- end of file\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens `path` for writing as soon as a reader has it open, without waiting
// forever when none comes; -1 then.
int openWhenReadFrom(const std::string& path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// Two of the four records, then the writer closes: the load meets the end
// of the file instead of waiting for a writer it holds itself.
TEST(FifoTest, ALoadFromAFifoSeesTheEndWhenTheWriterCloses) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::thread writer([&] {
    int fd = openWhenReadFrom(dir.file("fifo"));
    if (fd < 0) return;
    const std::string records = "   0   .1000E+01\r\n   2   .1000E+01   .4000E+01   .0000E+00\r\n";
    (void)!::write(fd, records.data(), records.size());
    ::close(fd);
  });
  auto run = runProgram(RL_PROGRAM, {}, loadRun("fifo"), dir.path(), {}, 30);
  writer.join();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "\r\nrun-time error 5: READ(fifo)\r\n- end of file\r\n");
}

// The reader comes late: the listing waits for it rather than being written
// into a pipe that nobody holds and lost.
TEST(FifoTest, AListingToAFifoWaitsForItsReaderAndEnds) {
  TempDir dir;
  auto plain = runProgram(RL_PROGRAM, {}, listingRun("plain.lst"), dir.path());
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  const std::string want = readFile(dir.file("plain.lst"));
  ASSERT_FALSE(want.empty());

  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::atomic<bool> readerDone{false};
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);  // waits for a writer
    char buf[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0) ::close(fd);
    readerDone = true;
  });
  auto run = runProgram(RL_PROGRAM, {}, listingRun("fifo"), dir.path(), {}, 30);
  // A reader still waiting for a writer that has gone, or not come, is let
  // go by a writer that writes nothing.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!readerDone && std::chrono::steady_clock::now() < deadline) {
    int release = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0) ::close(release);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reader.join();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(got, want);
}

TEST(FifoTest, StandardOutputNamedAsTheListingCarriesIt) {
  TempDir dir;
  auto plain = runProgram(RL_PROGRAM, {}, listingRun("plain.lst"), dir.path());
  const std::string listing = readFile(dir.file("plain.lst"));
  auto run = runProgram(RL_PROGRAM, {}, listingRun("/dev/stdout"), dir.path(), {}, 30);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find(listing), std::string::npos);
}

}  // namespace
}  // namespace rl::testing
