#include "os/fd_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_program.h"

namespace rl::host {
namespace {

std::string drain(int fd) {
  std::string s;
  char buf[256];
  ssize_t k;
  while ((k = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(k));
  return s;
}

TEST(FdOutput, HoldsBytesUntilFlush) {
  int p[2];
  ASSERT_EQ(::pipe2(p, O_NONBLOCK), 0);
  {
    FdOutput out(p[1]);
    out.write("abc");
    out.write("\r\n");
    EXPECT_EQ(drain(p[0]), "");
    out.flush();
    EXPECT_EQ(drain(p[0]), "abc\r\n");
    EXPECT_FALSE(out.isTerminal());
    out.write("tail");
  }
  EXPECT_EQ(drain(p[0]), "tail");  // delivered at destruction
  ::close(p[0]);
  ::close(p[1]);
}

TEST(FdOutput, ClosedReaderIsStreamFailureNotSigpipe) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  FdOutput out(p[1]);
  out.write("x");
  EXPECT_THROW(out.flush(), seams::StreamFailure);
  ::close(p[1]);
}

// A regular file is written straight: the bytes held until flush, a write
// longer than the buffer at once, each in order; the null device takes
// anything; a file that cannot be written is a failure like any other.
TEST(FdOutput, RegularFilesAndTheNullDeviceAreWrittenStraight) {
  testing::TempDir dir;
  const std::string path = dir.file("out.txt");
  const std::string longer(10000, 'x');
  for (const char* target : {"file", "/dev/null"}) {
    SCOPED_TRACE(target);
    const bool file = std::string(target) == "file";
    const int fd = ::open(file ? path.c_str() : target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    {
      FdOutput out(fd, 16);
      out.write("abc");
      if (file) {
        EXPECT_EQ(testing::readFile(path), "");
      }
      out.write(longer);
      out.write("\r\n");
      out.flush();
    }
    if (file) {
      EXPECT_EQ(testing::readFile(path), "abc" + longer + "\r\n");
    }
    ::close(fd);
  }
  const int readOnly = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  FdOutput out(readOnly);
  out.write("x");
  EXPECT_THROW(out.flush(), seams::StreamFailure);
  ::close(readOnly);
}

TEST(FdOutput, BadDescriptorIsStreamFailure) {
  FdOutput out(-1);
  out.write("x");
  EXPECT_THROW(out.flush(), seams::StreamFailure);
}

}  // namespace
}  // namespace rl::host
