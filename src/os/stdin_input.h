// The console's input over a file descriptor (standard input by default),
// read through one buffer that serves both whole lines (the dialogue's
// answers) and single bytes (the key wait), so bytes typed ahead are never
// lost or reordered when the program switches between the two.
#pragma once

#include <poll.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/terminal_guard.h"
#include "seams/streams.h"

namespace rl::host {

class StdinInput : public seams::ConsoleInput {
 public:
  // What a wait for more input found.
  enum class Arrival { kReady, kTimedOut, kEnd };

  // Reads `fd`, which stays owned by the caller.
  explicit StdinInput(int fd = 0);

  // From now on every wait for input ends with Interrupted when `guard`
  // holds a pending deferred signal, one that arrived before the wait or
  // during it; null: no such check. The guard must outlive this input.
  void watchInterrupts(const TerminalGuard* guard) { guard_ = guard; }

  // (Every wait below may throw Interrupted; see watchInterrupts.)
  // The next line without its LF or CR LF; lines of any length are returned
  // whole. A last line without a line end is still a line (a CR alone at the
  // very end of input is taken as its line end). nullopt at the end of input,
  // and from then on: an end of input is final, as is a read error.
  std::optional<std::string> readLine() override;
  // Never holds more than limit + 2 bytes of one line plus one read's worth
  // of input, however long the line: the end of an overlong line is sought
  // only by the next line read, which drops it.
  std::optional<std::string> readLineUpTo(std::size_t limit) override;
  bool isTerminal() const override { return terminal_; }
  int fd() const { return fd_; }

  // The next byte, waiting for it; nullopt at the end of input.
  std::optional<unsigned char> readByte();
  // kReady when a byte is buffered or arrives within `timeoutMs` (negative:
  // wait as long as it takes); the byte stays unread.
  Arrival waitForByte(int timeoutMs);

  // Bytes received and not yet consumed.
  std::string_view buffered() const { return std::string_view(buffer_).substr(start_); }
  // Waits up to `timeoutMs` (negative: without limit) for bytes beyond those
  // already buffered and appends them to the buffer.
  Arrival awaitMore(int timeoutMs);
  // Drops the first `n` buffered bytes (at most all of them).
  void consume(std::size_t n);
  // Puts `with` in place of the first `n` buffered bytes (at most all of
  // them): terminal answers taken out of what was typed around them.
  void replaceFront(std::size_t n, std::string_view with);

 private:
  Arrival waitReadable(int timeoutMs);
  Arrival readChunk();
  int pollOnce(pollfd& p, int waitMs);
  void throwIfInterrupted() const;
  std::string takeLine(std::size_t end, std::size_t next, std::size_t limit);
  bool skipRestOfLine();

  int fd_;
  bool terminal_;
  const TerminalGuard* guard_ = nullptr;
  bool ended_ = false;
  bool inOverlongLine_ = false;  // the last line was cut; its rest is unread
  std::string buffer_;
  std::size_t start_ = 0;  // first unconsumed byte of buffer_
};

}  // namespace rl::host
