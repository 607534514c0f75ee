#include "textio/disk_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/file_size_cap.h"
#include "support/run_program.h"

namespace rl::textio {
namespace {

using rl::testing::readFile;
using rl::testing::TempDir;
using rl::testing::writeFile;

// The code and detail of the IoError that `f` throws.
template <class F>
IoError failureOf(F&& f) {
  try {
    f();
  } catch (const IoError& e) {
    return e;
  }
  return {ErrorCode::BadStatus, "no failure"};
}

void expectFailure(const IoError& e, ErrorCode code, const std::string& detail) {
  EXPECT_EQ(e.code, code) << e.detail;
  EXPECT_EQ(e.detail, detail);
}

TEST(DiskFileLockTest, AFileAnotherProgramWritesCannotBeConnected) {
  TempDir dir;
  std::string path = dir.file("shared.lst");
  DiskFile writer;
  writer.open(path, OpenStatus::Unknown);
  writer.writeLine("first");
  DiskFile other;
  expectFailure(failureOf([&] { other.open(path, OpenStatus::Unknown); }), ErrorCode::FileInUse,
                "by another program");
  expectFailure(failureOf([&] { other.open(path, OpenStatus::Old); }), ErrorCode::FileInUse,
                "by another program");
  writer.close(false);
  EXPECT_EQ(readFile(path), "first\r\n");
}

TEST(DiskFileLockTest, AFileAnotherProgramHasConnectedCannotBeWritten) {
  TempDir dir;
  std::string path = dir.file("p.dat");
  writeFile(path, "   0   .1000E+01\r\n");
  DiskFile reader;
  reader.open(path, OpenStatus::Old);
  DiskFile secondReader;
  secondReader.open(path, OpenStatus::Old);
  std::string line;
  EXPECT_TRUE(secondReader.readLine(line, 1216));
  DiskFile saver;
  saver.open(path, OpenStatus::Unknown);
  expectFailure(failureOf([&] { saver.writeLine("over"); }), ErrorCode::FileInUse,
                "by another program");
  reader.close(false);
  secondReader.close(false);
  saver.writeLine("over");
  saver.close(false);
  EXPECT_EQ(readFile(path), "over\r\n");
}

TEST(DiskFileLineTest, ALineLongerThanTheLimitFailsAsTooLong) {
  struct Case {
    std::string text;
    bool fits;
  } cases[] = {
      {std::string(1216, '1') + "\r\n", true},
      {std::string(1216, '1') + "\n", true},
      {std::string(1216, '1'), true},
      {std::string(1217, '1') + "\r\n", false},
      {std::string(1216, '1') + "\rx\n", false},
      {std::string(100000, '1') + "\n", false},
  };
  TempDir dir;
  std::string path = dir.file("long.dat");
  for (const auto& c : cases) {
    writeFile(path, c.text);
    DiskFile f;
    f.open(path, OpenStatus::Old);
    std::string line;
    if (c.fits) {
      EXPECT_TRUE(f.readLine(line, 1216)) << c.text.size();
      EXPECT_EQ(line.size(), 1216u);
    } else {
      expectFailure(failureOf([&] { f.readLine(line, 1216); }), ErrorCode::LineTooLong,
                    path + " (a line longer than 1216 characters)");
    }
    f.close(false);
  }
}

TEST(DiskFileLineTest, AnEndlessDeviceFailsAsTooLong) {
  if (access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
  DiskFile f;
  f.open("/dev/zero", OpenStatus::Old);
  std::string line;
  EXPECT_EQ(failureOf([&] { f.readLine(line, 1216); }).code, ErrorCode::LineTooLong);
  EXPECT_LE(line.size(), 1217u);
  f.close(false);
}

// A FIFO is opened at its first use and in that direction alone: a load
// sees the end of the data when the writer closes its end.
TEST(DiskFileFifoTest, ALoadSeesTheEndWhenTheWriterCloses) {
  TempDir dir;
  std::string path = dir.file("fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  DiskFile f;
  f.open(path, OpenStatus::Old);  // waits for nobody
  std::thread writer([&] {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)!::write(fd, "only line\r\n", 11);
    ::close(fd);
  });
  std::string line;
  EXPECT_TRUE(f.readLine(line, 132));
  EXPECT_EQ(line, "only line");
  EXPECT_FALSE(f.readLine(line, 132));
  writer.join();
  expectFailure(failureOf([&] { f.writeLine("x"); }), ErrorCode::DiskWriteFailed,
                path + " (not a regular file, opened for reading)");
  f.close(false);
}

TEST(DiskFileFifoTest, AReaderSeesTheEndAtTheClose) {
  TempDir dir;
  std::string path = dir.file("fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buf[256];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0) ::close(fd);
  });
  DiskFile f;
  f.open(path, OpenStatus::Unknown);
  f.rewind();
  f.writeLine("listing");
  f.close(false);
  reader.join();
  EXPECT_EQ(got, "listing\r\n");
}

// As the superuser the fallback cannot be made to happen.
TEST(DiskFileReadOnlyTest, AFileOpenedReadOnlyFailsAtTheFirstLineWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  TempDir dir;
  std::string path = dir.file("ro.dat");
  writeFile(path, "kept\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  DiskFile f;
  f.open(path, OpenStatus::Unknown);
  f.rewind();
  expectFailure(failureOf([&] { f.writeLine("x"); }), ErrorCode::DiskWriteFailed,
                path + " (Permission denied)");
  f.close(false);
  EXPECT_EQ(readFile(path), "kept\r\n");
}

// Lines of `count` bytes each, CR LF ended, told apart by their first
// characters.
std::string endedLines(std::size_t lines, std::size_t count, char first) {
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) {
    std::string line(count - 2, static_cast<char>(first + i % 20));
    bytes += line + "\r\n";
  }
  return bytes;
}

// One step of writing: `lines` of `memory` from `at` on, kept or copied.
struct WriteStep {
  std::size_t at, length;
  bool kept;
};

// The steps go to `path`; returns the index of the step that failed (the
// number of steps when none did) and closes the file, as the error stop does.
// Writing behind, the writes go on a thread of their own, started again
// after each copied step (which ends it), and a failure found only once the
// writing behind ends counts as the last step's.
std::size_t writeSteps(const std::string& path, const std::string& memory,
                       const std::vector<WriteStep>& steps, bool behind = false) {
  DiskFile f;
  f.open(path, OpenStatus::Unknown);
  std::size_t failed = steps.size();
  for (std::size_t i = 0; i < steps.size() && failed == steps.size(); ++i) {
    const std::string_view lines = std::string_view(memory).substr(steps[i].at, steps[i].length);
    try {
      if (behind) {
        EXPECT_TRUE(f.startWritingBehind());
      }
      if (steps[i].kept)
        f.writeKeptLines(lines);
      else
        f.writeLines(lines);
      if (behind && i + 1 == steps.size()) f.stopWritingBehind();
    } catch (const IoError&) {
      failed = i;
    }
  }
  try {
    f.close(false);
  } catch (const IoError&) {
  }
  return failed;
}

// Blocks of 748 bytes, as an order-10 listing has, kept and copied in turn,
// with pieces that follow one another in memory and pieces that do not, and
// one longer than the buffer.
std::vector<WriteStep> mixedSteps(const std::string& memory) {
  std::vector<WriteStep> steps;
  const std::size_t block = 748;
  for (std::size_t i = 0; i < 400; ++i) steps.push_back({i * block, block, i % 97 != 5});
  steps.push_back({3 * block, 200000, true});
  for (std::size_t i = 0; i < 50; ++i) steps.push_back({(400 - i) * block, block, true});
  steps.push_back({0, 70000, false});
  for (std::size_t i = 0; i < 50; ++i) steps.push_back({i * block, block, true});
  EXPECT_LE(steps.back().at + steps.back().length, memory.size());
  return steps;
}

// Kept lines are the bytes of copied ones, written at the same points:
// also when they are written behind, on a thread of their own.
TEST(DiskFileKeptLinesTest, KeptLinesAreTheBytesOfCopiedOnesWrittenAtTheSamePoints) {
  TempDir dir;
  const std::string memory = endedLines(20000, 31, 'A');
  const std::vector<WriteStep> steps = mixedSteps(memory);
  std::vector<WriteStep> copied = steps;
  for (WriteStep& s : copied) s.kept = false;
  EXPECT_EQ(writeSteps(dir.file("copied.lst"), memory, copied), steps.size());
  for (bool behind : {false, true}) {
    const std::string name = behind ? "behind" : "kept";
    EXPECT_EQ(writeSteps(dir.file(name + ".lst"), memory, steps, behind), steps.size());
    const std::string kept = readFile(dir.file(name + ".lst"));
    EXPECT_GT(kept.size(), 400000u);
    EXPECT_TRUE(kept == readFile(dir.file("copied.lst"))) << name;
  }
  // A file that cannot grow past a size is left whole up to the same write
  // either way, and fails at the same step; written behind, the failure is
  // told at that step or a later one, and never missed.
  for (rlim_t cap : {rlim_t{1000}, rlim_t{65536}, rlim_t{100001}, rlim_t{250000}}) {
    const std::string capped = std::to_string(cap);
    std::size_t keptFailed = 0;
    std::size_t behindFailed = 0;
    std::size_t copiedFailed = 0;
    {
      const rl::testing::FileSizeCap limit(cap);
      keptFailed = writeSteps(dir.file("kept" + capped), memory, steps);
      behindFailed = writeSteps(dir.file("behind" + capped), memory, steps, true);
      copiedFailed = writeSteps(dir.file("copied" + capped), memory, copied);
    }
    EXPECT_EQ(keptFailed, copiedFailed) << cap;
    EXPECT_LT(keptFailed, steps.size()) << cap;
    EXPECT_GE(behindFailed, copiedFailed) << cap;
    EXPECT_LT(behindFailed, steps.size()) << cap;
    const std::string file = readFile(dir.file("copied" + capped));
    EXPECT_TRUE(readFile(dir.file("kept" + capped)) == file) << cap;
    EXPECT_TRUE(readFile(dir.file("behind" + capped)) == file) << cap;
  }
}

// Megabytes of kept lines handed over to be written behind: once released,
// the memory of the last of them may change at once, and the file still
// holds what they were.
TEST(DiskFileKeptLinesTest, LinesWrittenBehindMayChangeOnceReleased) {
  TempDir dir;
  std::string memory = endedLines(100000, 40, 'a');
  const std::string expected = memory + "end\r\n";
  DiskFile f;
  f.open(dir.file("list.lst"), OpenStatus::Unknown);
  ASSERT_TRUE(f.startWritingBehind());
  for (std::size_t at = 0; at < memory.size(); at += 800)
    f.writeKeptLines(std::string_view(memory).substr(at, 800));
  // The last writes handed over are still to do, or under way.
  const std::size_t last = memory.size() - 300000;
  f.releaseKept(std::string_view(memory).substr(last));
  memory.replace(last, std::string::npos, memory.size() - last, '#');
  f.stopWritingBehind();
  f.writeLine("end");
  f.close(false);
  EXPECT_TRUE(readFile(dir.file("list.lst")) == expected);
}

// How the steps of a placed run are placed before they are handed over,
// as a sweep's workers place their batches: where they belong, one byte
// off, or not at all.
enum class Placing { Where, OneOff, Not };

struct PlacedRun {
  std::size_t failed;       // the step that failed, or the number of steps
  std::string beforeClose;  // the file once the steps were handed over
};

// What a reader finds in the file once its buffer went out (at a rewind),
// before the close; then the close, as the error stop makes it.
void rewindAndRead(DiskFile& f, const std::string& path, PlacedRun& run) {
  try {
    f.rewind();
  } catch (const IoError&) {
  }
  run.beforeClose = readFile(path);
  try {
    f.close(false);
  } catch (const IoError&) {
  }
}

// "head" written, then the blocks of `steps` (all kept) handed over with
// where `placing` placed them (on another thread, ahead of the hand-over),
// stopped after `handed` steps as a stopped sweep is.
PlacedRun writePlaced(const std::string& path, const std::string& memory,
                      const std::vector<WriteStep>& steps, std::size_t handed,
                      const std::vector<Placing>& placing) {
  DiskFile f;
  f.open(path, OpenStatus::Unknown);
  PlacedRun run{steps.size(), {}};
  try {
    f.writeLine("head");
  } catch (const IoError&) {
    run.failed = 0;
  }
  const std::shared_ptr<PlacedLines> placed = f.placeLines();
  std::vector<long long> placedAt(steps.size(), -1);
  if (placed) {
    std::thread worker([&] {
      long long at = placed->base();
      for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string_view lines = std::string_view(memory).substr(steps[i].at, steps[i].length);
        const Placing how = placing[i % placing.size()];
        const long long there = at + (how == Placing::OneOff ? 1 : 0);
        if (how != Placing::Not && placed->place(lines, there) == lines.size()) placedAt[i] = there;
        at += static_cast<long long>(lines.size());
      }
    });
    worker.join();
  }
  for (std::size_t i = 0; i < handed && run.failed == steps.size(); ++i) {
    try {
      f.writeKeptLines(std::string_view(memory).substr(steps[i].at, steps[i].length), placedAt[i]);
    } catch (const IoError&) {
      run.failed = i;
    }
  }
  rewindAndRead(f, path, run);
  return run;
}

// The same steps handed over as copies, "head" first.
PlacedRun writeCopied(const std::string& path, const std::string& memory,
                      const std::vector<WriteStep>& steps, std::size_t handed) {
  DiskFile f;
  f.open(path, OpenStatus::Unknown);
  PlacedRun run{steps.size(), {}};
  try {
    f.writeLine("head");
  } catch (const IoError&) {
    run.failed = 0;
  }
  for (std::size_t i = 0; i < handed && run.failed == steps.size(); ++i) {
    try {
      f.writeLines(std::string_view(memory).substr(steps[i].at, steps[i].length));
    } catch (const IoError&) {
      run.failed = i;
    }
  }
  rewindAndRead(f, path, run);
  return run;
}

// Lines placed ahead by another thread, where they belong or not, all handed
// over or only some, with or without a size the file cannot grow past: the
// file fails at the same step, holds the same bytes before its close (no
// placed line past the last handed over) and after it, as when every line
// is handed over as a copy.
TEST(DiskFilePlacedLinesTest, PlacedLinesLeaveTheFileOfLinesHandedOverAsCopies) {
  TempDir dir;
  const std::string memory = endedLines(20000, 31, 'A');
  std::vector<WriteStep> steps;
  for (std::size_t i = 0; i < 600; ++i) steps.push_back({i * 748, 748, true});
  const std::vector<std::vector<Placing>> placings = {
      {Placing::Where},
      {Placing::Where, Placing::Where, Placing::Not},
      {Placing::Where, Placing::OneOff, Placing::Where, Placing::Where},
  };
  for (std::size_t p = 0; p < placings.size(); ++p) {
    for (std::size_t handed : {steps.size(), std::size_t{257}, std::size_t{0}}) {
      for (rlim_t cap : {rlim_t{0}, rlim_t{1000}, rlim_t{65536}, rlim_t{100001}, rlim_t{250000}}) {
        const std::string what = "placing " + std::to_string(p) + ", " + std::to_string(handed) +
                                 " handed over, cap " + std::to_string(cap);
        PlacedRun placed, copied;
        {
          std::optional<rl::testing::FileSizeCap> limit;
          if (cap > 0) limit.emplace(cap);
          placed = writePlaced(dir.file("placed.lst"), memory, steps, handed, placings[p]);
          copied = writeCopied(dir.file("copied.lst"), memory, steps, handed);
        }
        EXPECT_EQ(placed.failed, copied.failed) << what;
        EXPECT_TRUE(placed.beforeClose == copied.beforeClose) << what;
        EXPECT_TRUE(readFile(dir.file("placed.lst")) == readFile(dir.file("copied.lst"))) << what;
        if (cap > 0 && cap < 250000 && handed == steps.size()) {
          EXPECT_LT(copied.failed, steps.size()) << what;
        }
        ::unlink(dir.file("placed.lst").c_str());
        ::unlink(dir.file("copied.lst").c_str());
      }
    }
  }
}

// Lines are placed only in a file that ends where they would begin, or
// that this connection wrote already (its close cuts it where the writing
// ended): the bytes of a longer file past it stay as they were.
TEST(DiskFilePlacedLinesTest, AFileLongerThanWhereLinesWouldGoTakesNoneUntilWritten) {
  TempDir dir;
  const std::string path = dir.file("old.lst");
  writeFile(path, "old line one\r\nold line two\r\n");
  DiskFile f;
  f.open(path, OpenStatus::Old);
  EXPECT_EQ(f.placeLines(), nullptr);
  f.writeLine("new");
  const std::shared_ptr<PlacedLines> placed = f.placeLines();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->base(), 5);
  DiskFile fresh;
  fresh.open(dir.file("fresh.lst"), OpenStatus::Unknown);
  EXPECT_NE(fresh.placeLines(), nullptr);
  DiskFile device;
  device.open("/dev/null", OpenStatus::Unknown);
  EXPECT_EQ(device.placeLines(), nullptr);
}

TEST(DiskFileKeptLinesTest, ReleasedLinesAreCopiedAndTheMemoryMayChange) {
  TempDir dir;
  std::string first = endedLines(10, 50, 'a');
  std::string second = endedLines(10, 50, 'k');
  const std::string expected = first + second + "end\r\n";
  DiskFile f;
  f.open(dir.file("list.lst"), OpenStatus::Unknown);
  ASSERT_TRUE(f.keepsLines());
  f.writeKeptLines(first);
  f.writeKeptLines(second);
  f.releaseKept(std::string_view(first).substr(100, 10));  // a part is enough
  first.assign(first.size(), '#');
  f.releaseKept();
  second.assign(second.size(), '#');
  f.writeLine("end");
  f.close(false);
  EXPECT_EQ(readFile(dir.file("list.lst")), expected);
}

TEST(DiskFileKeptLinesTest, OnlyARegularFileKeepsLines) {
  TempDir dir;
  DiskFile regular;
  regular.open(dir.file("list.lst"), OpenStatus::Unknown);
  EXPECT_TRUE(regular.keepsLines());
  DiskFile device;
  device.open("/dev/null", OpenStatus::Unknown);
  EXPECT_FALSE(device.keepsLines());
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  DiskFile fifo;
  fifo.open(dir.file("pipe"), OpenStatus::Unknown);
  EXPECT_FALSE(fifo.keepsLines());
}

// The offset is counted, not asked for: writing after reading part of a
// file, and after a rewind, the file ends where the writing ended.
TEST(DiskFileKeptLinesTest, TheFileEndsWhereWritingEndedAfterReadsAndRewinds) {
  TempDir dir;
  const std::string path = dir.file("list.lst");
  writeFile(path, "one\r\ntwo\r\nthree\r\nfour\r\n");
  {
    DiskFile f;
    f.open(path, OpenStatus::Old);
    std::string line;
    ASSERT_TRUE(f.readLine(line, 80));
    ASSERT_TRUE(f.readLine(line, 80));
    f.writeLine("2");
    f.close(false);
  }
  EXPECT_EQ(readFile(path), "one\r\ntwo\r\n2\r\n");
  {
    DiskFile f;
    f.open(path, OpenStatus::Old);
    f.writeLine("a long first line");
    f.rewind();
    const std::string lines = "x\r\n";
    f.writeKeptLines(lines);
    f.close(false);
  }
  EXPECT_EQ(readFile(path), "x\r\n");
}

}  // namespace
}  // namespace rl::textio
