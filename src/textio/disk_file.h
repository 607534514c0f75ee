// A disk file connection: buffered writes with CR LF line ends, buffered
// line reads (CR LF or a lone LF ends a line), rewind, and close with KEEP
// or DELETE. A file that was written to ends, once closed, where the writing
// ended; opening never truncates. Failures throw IoError. With interrupts
// watched, an open, read or write that waits (a FIFO, a pipe) ends with
// platform::Interrupted at a deferred signal.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal_guard.h"
#include "textio/errors.h"

namespace rl::textio {

enum class OpenStatus { Old, New, Scratch, Unknown };

class DiskFile {
 public:
  static constexpr std::size_t kBufferSize = 8192;

  DiskFile() = default;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  ~DiskFile();  // releases the handle; use close() to keep the data safe

  // See the top of this file; null: no such check. Before open().
  void watchInterrupts(const platform::TerminalGuard* guard) { guard_ = guard; }
  // Opens `path` (ignored for Scratch) read-write, else read-only, else
  // write-only.
  void open(const std::string& path, OpenStatus status);
  // One line: its characters, then CR LF.
  void writeLine(std::string_view chars);
  // The next line without its line end; false at the end of the file.
  bool readLine(std::string& line);
  void rewind();
  // Writes the buffer, cuts the file where writing ended (when written),
  // closes, and removes the file when `remove` (always for a scratch file).
  void close(bool remove);
  bool isScratch() const { return scratch_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  void flushWrites();
  void awaitBytes();
  void leaveReading();
  void put(std::string_view bytes);

  int fd_ = -1;
  const platform::TerminalGuard* guard_ = nullptr;
  std::string path_;
  bool scratch_ = false;
  std::string wbuf_;
  std::string rbuf_;
  std::size_t rpos_ = 0;
  bool eof_ = false;
  bool written_ = false;
  long long writeEnd_ = 0;  // file offset just past the last byte written
};

}  // namespace rl::textio
