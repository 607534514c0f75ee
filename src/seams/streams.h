// The byte streams the program talks through: standard output and error,
// the printer and auxiliary-line sinks, and the console's line input.
//
// These are the seams between the program and the operating system. The
// wiring in app/program.cpp makes real ones over file descriptors (os/);
// tests wire the string-backed ones in tests/support/fakes.h, so a whole
// dialogue runs in-process.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rl::seams {

// Raised by a stream that cannot take or give bytes (a full disk, a printer
// command that exited). The text I/O layer turns it into its error stop.
struct StreamFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Appends bytes. May buffer; throws StreamFailure when the bytes cannot be
  // delivered.
  virtual void write(std::string_view bytes) = 0;
  // Delivers whatever is buffered. Throws StreamFailure on failure.
  virtual void flush() {}
  // True when the stream is an interactive terminal.
  virtual bool isTerminal() const { return false; }
};

class ConsoleInput {
 public:
  virtual ~ConsoleInput() = default;
  // The next line without its line end (LF, or CR LF); nullopt at the end of
  // input. A last line without a line end is still a line.
  virtual std::optional<std::string> readLine() = 0;
  // As readLine(), but a line longer than `limit` comes back as its first
  // limit + 1 characters, so the caller can tell it is too long, and its rest
  // is passed over by the next read. A source that can be endless (a device,
  // a pipe) keeps at most about `limit` bytes of a line this way; this
  // default suits sources whose lines are already in memory.
  virtual std::optional<std::string> readLineUpTo(std::size_t limit) {
    auto line = readLine();
    if (line && line->size() > limit) line->resize(limit + 1);
    return line;
  }
  // True when input comes from an interactive terminal.
  virtual bool isTerminal() const { return false; }
};

}  // namespace rl::seams
