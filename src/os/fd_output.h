// An output stream over a file descriptor (standard output 1, standard
// error 2): bytes are buffered and delivered on flush() or when the buffer
// fills; a failed write throws StreamFailure; interrupted writes are retried,
// and with interrupts watched a wait for room (a pipe nobody reads) ends
// with Interrupted at a deferred signal. A regular file or the null device,
// which take every write at once and have no reader to go away, are written
// straight, without the wait for room.
#pragma once

#include <string>

#include "os/terminal_guard.h"
#include "seams/streams.h"

namespace rl::host {

class FdOutput : public seams::OutputStream {
 public:
  explicit FdOutput(int fd, std::size_t bufferSize = 4096);
  ~FdOutput() override;  // delivers what is left, ignoring failures
  void write(std::string_view bytes) override;
  void flush() override;
  bool isTerminal() const override;
  // Waits for room end with Interrupted at a deferred signal held by
  // `guard` (see interruptible_wait.h); null: no such check.
  void watchInterrupts(const TerminalGuard* guard) { guard_ = guard; }

 private:
  void deliver(std::string_view bytes);

  int fd_;
  bool neverWaits_;
  std::size_t capacity_;
  std::string buf_;
  const TerminalGuard* guard_ = nullptr;
};

// Writes all of `bytes` to `fd`, retrying after EINTR; throws StreamFailure
// naming `what` on failure. SIGPIPE is held off for the write, so a closed
// pipe is an EPIPE failure and not the end of the process. With `guard`,
// waits for room are interruptible as writeWatching's are.
void writeAll(int fd, std::string_view bytes, const char* what,
              const TerminalGuard* guard = nullptr);

}  // namespace rl::host
