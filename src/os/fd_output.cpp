#include "os/fd_output.h"

#include <unistd.h>

#include <cstring>

#include "seams/interruptible_wait.h"

namespace rl::host {

void writeAll(int fd, std::string_view bytes, const char* what, const TerminalGuard* guard) {
  int failure = seams::writeWatching(fd, bytes, guard);
  if (failure) throw seams::StreamFailure(std::string(what) + ": " + std::strerror(failure));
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
  if (buf_.size() + bytes.size() > capacity_) {
    flush();
    if (bytes.size() > capacity_) {
      writeAll(fd_, bytes, "output", guard_);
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
  writeAll(fd_, pending, "output", guard_);
}

bool FdOutput::isTerminal() const {
  return ::isatty(fd_) == 1;
}

}  // namespace rl::host
