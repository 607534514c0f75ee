// An output device made from a destination text: a file path, opened for
// appending, or "|command", a pipe to /bin/sh -c command. Nothing is opened
// until the first byte is written, so a run that prints nothing sends no
// empty job. flush() delivers the bytes; for a pipe it also closes the pipe
// and waits for the command, and a command that fails (non-zero exit) is a
// StreamFailure. The next byte written after that starts a new job. The
// destructor does the same as flush() and swallows failures. A closed pipe
// never ends the process by SIGPIPE.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/streams.h"

namespace rl::platform {

class DeviceSink : public OutputStream {
 public:
  explicit DeviceSink(std::string destination);
  ~DeviceSink() override;
  DeviceSink(const DeviceSink&) = delete;
  DeviceSink& operator=(const DeviceSink&) = delete;
  void write(std::string_view bytes) override;
  void flush() override;

 private:
  void openSink();
  void deliver();

  std::string destination_;
  std::string buf_;
  int fd_ = -1;
  pid_t child_ = -1;
};

// "|lp" when an lp command is on the PATH, else the file printer-output.txt
// in the current folder.
std::string defaultPrinterDestination();
// The file line-output.txt in the current folder.
std::string defaultAuxDestination();

}  // namespace rl::platform
