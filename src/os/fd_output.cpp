/*
 * Gathers small writes in a buffer and passes them on in order. The kind of descriptor, tested
 * once at construction, picks the route: a plain write, or one that watches the guard. Either
 * route's nonzero error number becomes a StreamFailure.
 */
#include "os/fd_output.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>

#include "seams/interruptible_wait.h"

namespace rl::host {
namespace {

// A descriptor no write waits on and none ends with a broken pipe.
bool neverWaits(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const bool nullDevice = S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
  return S_ISREG(st.st_mode) || nullDevice;
}

void throwIfFailed(int failure, const char* what) {
  if (failure) throw seams::StreamFailure(std::string(what) + ": " + std::strerror(failure));
}

}  // namespace

void writeAll(int fd, std::string_view bytes, const char* what, const TerminalGuard* guard) {
  throwIfFailed(seams::writeWatching(fd, bytes, guard), what);
}

FdOutput::FdOutput(int fd, std::size_t bufferSize)
    : fd_(fd), neverWaits_(neverWaits(fd)), capacity_(bufferSize) {
  buf_.reserve(capacity_);
}

FdOutput::~FdOutput() {
  try {
    flush();
  } catch (...) {
  }
}

void FdOutput::write(std::string_view bytes) {
  // With capacity 4096 and 4000 bytes held, 200 more flush first and are then buffered; 5000 more
  // flush, then go out directly, so order holds.
  if (buf_.size() + bytes.size() > capacity_) {
    flush();
    if (bytes.size() > capacity_) {
      deliver(bytes);
      return;
    }
  }
  buf_.append(bytes);
}

void FdOutput::flush() {
  if (buf_.empty()) return;
  std::string pending;
  // Emptied before delivery, so if that throws, the destructor's flush does not send these bytes
  // again.
  pending.swap(buf_);
  buf_.reserve(capacity_);
  deliver(pending);
}

void FdOutput::deliver(std::string_view bytes) {
  if (neverWaits_)
    throwIfFailed(seams::writeAll(fd_, bytes), "output");
  else
    writeAll(fd_, bytes, "output", guard_);
}

bool FdOutput::isTerminal() const {
  return ::isatty(fd_) == 1;
}

}  // namespace rl::host
