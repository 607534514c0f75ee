#include "textio/disk_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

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

}  // namespace
}  // namespace rl::textio
