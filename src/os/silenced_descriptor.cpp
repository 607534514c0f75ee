#include "os/silenced_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace rl::host {

SilencedDescriptor::SilencedDescriptor(int fd) : fd_(fd) {
  // The copy first: a descriptor that is not open is left alone.
  saved_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0) return;
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0 || ::dup2(sink, fd) < 0) {
    ::close(saved_);
    saved_ = -1;
  }
  if (sink >= 0) ::close(sink);
}

SilencedDescriptor::~SilencedDescriptor() {
  if (saved_ < 0) return;
  while (::dup2(saved_, fd_) < 0 && errno == EINTR) {
  }
  ::close(saved_);
}

}  // namespace rl::host
