#include "os/fd_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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

TEST(FdOutput, BadDescriptorIsStreamFailure) {
  FdOutput out(-1);
  out.write("x");
  EXPECT_THROW(out.flush(), seams::StreamFailure);
}

}  // namespace
}  // namespace rl::host
