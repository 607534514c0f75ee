/*
 * Buffers output for a descriptor and writes it out completely, turning errors into StreamFailure.
 * write() and flush() both end in writeAll(), which repeats partial and interrupted writes and
 * keeps a broken pipe's SIGPIPE from reaching the program.
 */
#include "platform/fd_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace rl::platform {

void writeAll(int fd, std::string_view bytes, const char* what) {
  sigset_t pipeOnly, old;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE that was already waiting is not ours to take, so it is left pending for whoever
  // expects it.
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  int failure = 0;
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  if (failure == EPIPE && !wasPending) {
    // Take the SIGPIPE our own write raised before unblocking.
    timespec zero{0, 0};
    sigtimedwait(&pipeOnly, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (failure) throw StreamFailure(std::string(what) + ": " + std::strerror(failure));
}

FdOutput::FdOutput(int fd, std::size_t bufferSize) : fd_(fd), capacity_(bufferSize) {
  buf_.reserve(capacity_);
}

FdOutput::~FdOutput() {
  try {
    flush();
  } catch (...) {
  }
}

void FdOutput::write(std::string_view bytes) {
  // With a capacity of 10 and 8 bytes held, 5 more flush the 8 and are buffered; 12 more flush the
  // 8 and are then written directly.
  if (buf_.size() + bytes.size() > capacity_) {
    flush();
    if (bytes.size() > capacity_) {
      writeAll(fd_, bytes, "output");
      return;
    }
  }
  buf_.append(bytes);
}

void FdOutput::flush() {
  if (buf_.empty()) return;
  std::string pending;
  pending.swap(buf_);
  buf_.reserve(capacity_);
  writeAll(fd_, pending, "output");
}

bool FdOutput::isTerminal() const {
  return ::isatty(fd_) == 1;
}

}  // namespace rl::platform
