#include "os/silenced_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace rl::host {
namespace {

// What a pipe's write end carried once it is closed.
std::string drain(int readEnd) {
  std::string got;
  char buf[64];
  for (ssize_t n; (n = read(readEnd, buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<std::size_t>(n));
  return got;
}

// Bytes written to the descriptor while it is silenced go nowhere; before
// and after, they arrive, and the descriptor is the same file again.
TEST(SilencedDescriptorTest, DropsWritesForItsLifeOnlyAndPutsTheDescriptorBack) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "a", 1), 1);
  {
    SilencedDescriptor quiet(fds[1]);
    ASSERT_EQ(write(fds[1], "lost", 4), 4);
  }
  ASSERT_EQ(write(fds[1], "b", 1), 1);
  EXPECT_EQ(fcntl(fds[1], F_GETFD) & FD_CLOEXEC, 0);  // as pipe() made it
  close(fds[1]);
  EXPECT_EQ(drain(fds[0]), "ab");
  close(fds[0]);
}

TEST(SilencedDescriptorTest, ADescriptorThatIsNotOpenStaysClosed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  { SilencedDescriptor quiet(fds[1]); }
  EXPECT_EQ(fcntl(fds[1], F_GETFD), -1);
  close(fds[0]);
}

}  // namespace
}  // namespace rl::host
