#include "textio/writes_behind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_size_cap.h"
#include "support/run_program.h"

namespace rl::textio {
namespace {

using rl::testing::readFile;
using rl::testing::TempDir;

class OpenFile {
 public:
  explicit OpenFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Many more writes than are ever waiting, some over the bytes of earlier
// ones: the file holds what writing them one after another in that order
// leaves, the copied bytes taken at the hand-over (they change at once
// after it), the kept pieces from where they are.
TEST(WritesBehind, WritesGoInTheOrderHandedOverAtTheirOffsets) {
  TempDir dir;
  const std::string path = dir.file("out");
  std::string expected;
  const std::string kept(5000, 'k');
  {
    const OpenFile file(path);
    ASSERT_GE(file.fd(), 0);
    WritesBehind writes(file.fd());
    std::string copied;
    long long at = 0;
    for (int i = 0; i < 200; ++i) {
      copied.assign(300, static_cast<char>('a' + i % 26));
      const std::string_view pieces[] = {std::string_view(kept).substr(0, 1000 + i), "|"};
      // Every fourth write goes back over the end of the one before it.
      const long long offset = i % 4 == 3 ? at - 700 : at;
      writes.write(copied, pieces, offset);
      const std::string bytes = copied + std::string(pieces[0]) + "|";
      expected.resize(static_cast<std::size_t>(offset));
      expected += bytes;
      at = offset + static_cast<long long>(bytes.size());
      copied.assign(300, '#');
    }
    const WritesBehind::Outcome outcome = writes.finish();
    EXPECT_EQ(outcome.failure, 0);
    EXPECT_FALSE(writes.failed());
  }
  EXPECT_TRUE(readFile(path) == expected);
}

// A file that cannot grow past 100,000 bytes: the write that crosses it
// fails part of the way, and the writes handed over after it are dropped,
// also one that would go through.
TEST(WritesBehind, AFailedWriteIsToldWithWhereItEndedAndTheWritesAfterItAreDropped) {
  TempDir dir;
  const std::string path = dir.file("out");
  const std::string first(60000, 'a');
  const std::string second(60000, 'b');
  WritesBehind::Outcome outcome;
  {
    const rl::testing::FileSizeCap cap(100000);
    const OpenFile file(path);
    ASSERT_GE(file.fd(), 0);
    WritesBehind writes(file.fd());
    writes.write(first, {}, 0);
    const std::string_view kept[] = {second};
    writes.write({}, kept, 60000);
    writes.write("zz", {}, 0);
    outcome = writes.finish();
    EXPECT_TRUE(writes.failed());
  }
  EXPECT_EQ(outcome.failure, EFBIG);
  EXPECT_EQ(outcome.failedAt, 60000);
  EXPECT_EQ(outcome.end, 100000);
  EXPECT_TRUE(readFile(path) == first + second.substr(0, 40000));
}

}  // namespace
}  // namespace rl::textio
