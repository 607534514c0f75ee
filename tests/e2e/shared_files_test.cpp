// A file wanted by two writers at once: the listing given the problem
// file's name, a file another running program writes or holds, a file that
// may only be read. The open or the first write is refused with the error
// stop; the file the user had is left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"

namespace rl::testing {
namespace {

// G = 1/(s(s+4)), unity feedback, typed in, and as saved.
const std::string kProblem = "1\n1\n0\n0\n1\n2\n0 -4\n0\n3\n";
const std::string kSaved =
    "   0   .1000E+01\r\n   2   .1000E+01   .4000E+01   .0000E+00\r\n"
    "   0   .1000E+01\r\n   0   .1000E+01\r\n";

// Display mode 1, the listing to `listing`, one pass of five points.
std::string listingRun(const std::string& listing) {
  return "1\n2\n" + listing + "\n" + kProblem + "0 0.5 1\n5\n\nN\nN\nN\n";
}

TEST(SharedFileTest, TheListingCannotTakeTheProblemFileBeingLoaded) {
  TempDir dir;
  writeFile(dir.file("p.dat"), kSaved);
  auto run = runProgram(RL_PROGRAM, {}, "1\n2\np.dat\n2\np.dat\n", dir.path(), {}, 30);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "\r\nrun-time error 24: OPEN(p.dat)\r\n- file already in use by unit 2\r\n");
  EXPECT_EQ(readFile(dir.file("p.dat")), kSaved);
}

// Another program's advisory lock on the listing file: exclusive while it
// writes the file, shared while it reads it.
TEST(SharedFileTest, AListingAnotherProgramHoldsIsRefused) {
  struct Case {
    int lock;
    std::string report;
  } cases[] = {
      {LOCK_EX, "\r\nrun-time error 24: OPEN(shared.lst)\r\n"
                "- file already in use by another program\r\n"},
      {LOCK_SH, "\r\nrun-time error 24: WRITE(shared.lst)\r\n"
                "- file already in use by another program\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("shared.lst"), "the other program's\r\n");
    int fd = ::open(dir.file("shared.lst").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, c.lock | LOCK_NB), 0);
    auto run = runProgram(RL_PROGRAM, {}, listingRun("shared.lst"), dir.path(), {}, 30);
    ::close(fd);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, c.report);
    EXPECT_EQ(readFile(dir.file("shared.lst")), "the other program's\r\n");
  }
}

// Whether some program holds an exclusive lock on `path`.
bool lockedForWriting(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// The first program is held at the question after its sweep, its listing
// written, by an input that the test keeps open; the second is started then.
TEST(SharedFileTest, TwoRunningProgramsCannotWriteOneListing) {
  TempDir dir;
  const std::string input = dir.file("input");
  ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  ProgramRun first;
  std::thread firstRun([&] {
    first = runProgram("/bin/sh", {"-c", "exec \"$0\" < input", RL_PROGRAM}, "", dir.path(), {},
                       60);
  });
  // From here on nothing may return before the first program is joined.
  int feed = ::open(input.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the first program
  EXPECT_GE(feed, 0);
  const std::string script = listingRun("shared.lst");
  const std::string rest = "\nN\nN\nN\n";  // Enter at the key wait, then three noes
  const std::string upToTheKeyWait = script.substr(0, script.size() - rest.size());
  EXPECT_EQ(::write(feed, upToTheKeyWait.data(), upToTheKeyWait.size()),
            static_cast<ssize_t>(upToTheKeyWait.size()));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!lockedForWriting(dir.file("shared.lst")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

  auto second = runProgram(RL_PROGRAM, {}, listingRun("shared.lst"), dir.path(), {}, 30);
  EXPECT_EQ(::write(feed, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  if (feed >= 0) ::close(feed);
  firstRun.join();

  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_EQ(second.err,
            "\r\nrun-time error 24: OPEN(shared.lst)\r\n- file already in use by another program\r\n");
  EXPECT_EQ(first.exitStatus, 0) << first.err;
  auto alone = runProgram(RL_PROGRAM, {}, listingRun("alone.lst"), dir.path());
  EXPECT_EQ(readFile(dir.file("shared.lst")), readFile(dir.file("alone.lst")));
}

// The superuser opens any file for writing; as the superuser the program is
// run as nobody so that the open falls back to reading only.
TEST(ReadOnlyFileTest, SavingOverAReadOnlyFileFailsAtTheFirstWrite) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  writeFile(dir.file("ro.dat"), kSaved);
  ASSERT_EQ(chmod(dir.file("ro.dat").c_str(), 0444), 0);
  const std::string script = "1\n0\n" + kProblem + "0 0.5 1\n5\n\nN\nY\nro.dat\nN\n";
  std::string program = RL_PROGRAM;
  std::vector<std::string> args = {"--display=none"};
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop privileges";
    program = "/usr/bin/setpriv";
    args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", RL_PROGRAM,
            "--display=none"};
  }
  auto run = runProgram(program, args, script, dir.path(), {}, 30);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "\r\nrun-time error 18: WRITE(ro.dat)\r\n"
            "- file cannot be written: ro.dat (Permission denied)\r\n");
  EXPECT_EQ(readFile(dir.file("ro.dat")), kSaved);
}

}  // namespace
}  // namespace rl::testing
