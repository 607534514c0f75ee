// An output device made from a destination text: a file path, opened for
// appending, or "|command", a pipe to /bin/sh -c command. Nothing is opened
// until the first byte is written, so a run that prints nothing sends no
// empty job. flush() delivers the bytes; for a pipe it also closes the pipe
// and waits for the command, and a command that fails (non-zero exit) is a
// StreamFailure. The next byte written after that starts a new job. The
// destructor does the same as flush() and swallows failures. A closed pipe
// never ends the process by SIGPIPE.
//
// With interrupts watched, a deferred signal ends a wait for the command to
// read or to finish with Interrupted, and the command is ended first: it
// runs in a process group of its own, which is sent SIGTERM (SIGKILL after
// kGraceMs), so a command that never ends cannot outlive the program. Once
// a signal is pending, flush() delivers only what the command takes at once
// and ends the command instead of waiting for it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "os/terminal_guard.h"
#include "seams/streams.h"

namespace rl::host {

class DeviceSink : public seams::OutputStream {
 public:
  explicit DeviceSink(std::string destination);
  // The destination `find` names, asked for when the first bytes are
  // delivered (a run that prints nothing never looks for it) and kept.
  explicit DeviceSink(std::function<std::string()> find);
  ~DeviceSink() override;
  DeviceSink(const DeviceSink&) = delete;
  DeviceSink& operator=(const DeviceSink&) = delete;
  void write(std::string_view bytes) override;
  void flush() override;
  // See the top of this file; null: no such check. `guard` must outlive this.
  void watchInterrupts(const TerminalGuard* guard) { guard_ = guard; }

  static constexpr int kGraceMs = 2000;

 private:
  void openSink();
  void deliver();
  // Closes the pipe and reaps the command; its wait status. Ends the command
  // instead of waiting when a signal is pending or arrives.
  int finishCommand();
  void endCommand();

  std::string destination_;
  std::function<std::string()> find_;
  std::string buf_;
  int fd_ = -1;
  pid_t child_ = -1;
  const TerminalGuard* guard_ = nullptr;
};

// "|lp" when an lp command is on the PATH, else the file printer-output.txt
// in the current folder.
std::string defaultPrinterDestination();
// The file line-output.txt in the current folder.
std::string defaultAuxDestination();

}  // namespace rl::host
