// A disk file connection: buffered writes with CR LF line ends, buffered
// line reads (CR LF or a lone LF ends a line), rewind, and close with KEEP
// or DELETE. A file that was written to ends, once closed, where the writing
// ended; opening never truncates. Failures throw IoError.
//
// A regular file is opened for reading and writing at once. Anything else
// (a FIFO, a pipe named through /dev/stdin, a device) is opened only when
// first used, and only in the direction of that use: holding both ends of a
// pipe would keep its reader from ever seeing the end of the data, and a
// load from ever seeing the writer's close.
//
// Regular files carry an advisory lock against other running programs:
// shared while connected, exclusive from the first line written, so a file
// that another program is writing cannot be connected, and one that another
// program has connected cannot be written.
//
// With interrupts watched, an open, read or write that waits (a FIFO, a
// pipe) ends with seams::Interrupted at a deferred signal.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "seams/deferred_signals.h"
#include "textio/errors.h"
#include "textio/writes_behind.h"

namespace rl::textio {

enum class OpenStatus { Old, New, Scratch, Unknown };

// Which file a name reaches, whatever the name: its device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` reaches now; nullopt when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);

// Lines that other threads write straight into a regular file at offsets
// they work out ahead (DiskFile::placeLines), while the file goes on taking
// them in order and counting them into its buffer as if they were handed
// over; at each flush it writes only what was not placed where it belongs.
class PlacedLines {
 public:
  PlacedLines(int fd, long long base) : fd_(fd), base_(base), end_(base) {}
  // The offset where the next byte the file is handed would go.
  long long base() const { return base_; }
  // Writes `bytes` at `offset` (at or after base()) from any thread, unless
  // the file stopped taking placed lines; the bytes that went in from the
  // first: all, fewer when the write failed part of the way, none once
  // stopped. A failure is not reported here: the file, finding the lines
  // not placed, writes them itself when their turn comes, and fails there.
  std::size_t place(std::string_view bytes, long long offset);

 private:
  friend class DiskFile;
  // Returns once no placement is under way, and none starts after.
  void stop();
  long long end() const { return end_.load(); }  // past the last byte placed

  const int fd_;
  const long long base_;
  std::atomic<bool> stopped_{false};
  std::atomic<int> placing_{0};  // placements under way
  std::atomic<long long> end_;
};

class DiskFile {
 public:
  static constexpr std::size_t kBufferSize = 65536;

  DiskFile() = default;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  ~DiskFile();  // releases the handle; use close() to keep the data safe

  // See the top of this file; null: no such check. Before open().
  void watchInterrupts(const seams::DeferredSignals* guard) { guard_ = guard; }
  // Opens `path` (ignored for Scratch): a regular file read-write, else
  // read-only, else write-only; anything else at its first use.
  void open(const std::string& path, OpenStatus status);
  // One line: its characters, then CR LF.
  void writeLine(std::string_view chars);
  // Lines already ended by CR LF, in one piece: the same bytes as writing
  // them line by line.
  void writeLines(std::string_view endedLines);
  // True for a regular file (and a scratch file), whose buffer goes out in
  // one write that never waits: writeKeptLines is worth having.
  bool keepsLines() const { return connected_ && regular_ && !writesMayWait_; }
  // The same bytes, written at the same points and failing the same way, as
  // writeLines(endedLines), but the lines are not copied: they are written
  // from where they are, and must stay there unchanged until releaseKept()
  // lets them go or another call on this file writes them. Lines that
  // follow the last kept ones in memory join them, so that the buffer goes
  // out in one gathered write of a few pieces. REQUIRES: keepsLines().
  // `placedAt`, when not -1, is where the lines were placed (PlacedLines):
  // lines placed just where they belong are not written again.
  void writeKeptLines(std::string_view endedLines, long long placedAt = -1);
  // Lines that other threads may write ahead into the file, from where the
  // next byte handed over would go; null unless the file keepsLines() and
  // this connection has written to it already (so that its close cuts it
  // where the writing ended, whatever was placed beyond). Placing stops at
  // the file's first byte it writes itself there, at releaseKept(), and at
  // anything but writeKeptLines; bytes placed beyond the lines handed over
  // by then are cut off, so the file holds what a serial writer leaves.
  std::shared_ptr<PlacedLines> placeLines();
  // Copies the kept lines that lie in `memory`, and those kept before them,
  // into the buffer, so that the caller may change that memory.
  void releaseKept(std::string_view memory);
  // Copies every kept line into the buffer, and stops placed lines.
  void releaseKept();
  // From here on the buffer goes out on a thread of its own (WritesBehind)
  // while the caller goes on handing over kept lines: the same writes at
  // the same points. A write that fails is told at the next
  // writeKeptLines, or at stopWritingBehind, as the failure of the write a
  // serial writer failed in: the file holds, and is cut at, what it would
  // have held, and the lines handed over after it are dropped. Any other
  // call on the file stops the writing behind first. Only for a file that
  // keepsLines() and takes no placed lines; false when it did not start
  // (no thread to be had, too). Kept lines handed over meanwhile stay in
  // use until releaseKept() lets them go, written or not.
  bool startWritingBehind();
  bool writesBehind() const { return behind_ != nullptr; }
  // Waits for the writes handed over and ends the writing behind; a write
  // that failed throws IoError here, unless told already.
  void stopWritingBehind();
  // The next line without its line end; false at the end of the file. A
  // line longer than `limit` characters fails as too long, read no further.
  bool readLine(std::string& line, std::size_t limit);
  void rewind();
  // Writes the buffer, cuts the file where writing ended (when written),
  // closes, and removes the file when `remove` (always for a scratch file).
  void close(bool remove);
  bool isScratch() const { return scratch_; }
  bool isOpen() const { return connected_; }
  // The file this connection reaches and holds alone: a regular file or a
  // FIFO; nullopt for a scratch file and for a device.
  std::optional<FileIdentity> identity() const { return identity_; }

 private:
  enum class Direction { Read, Write };
  void openRegular(const std::string& path, int extra);
  void openForUse(Direction d);
  void claimForWriting();
  void flushWrites();
  void prepareWrite();
  void writeBytes(std::string_view first, std::string_view second);
  std::size_t buffered() const { return wbuf_.size() + keptBytes_; }
  void awaitBytes();
  void leaveReading();
  void put(std::initializer_list<std::string_view> pieces) {
    put(std::span(pieces.begin(), pieces.size()));
  }
  void put(std::span<const std::string_view> pieces);
  void release();
  bool positional() const { return !writesMayWait_; }
  void stopPlacing();
  void handOffWrites();
  void failedBehind(const WritesBehind::Outcome& outcome);

  int fd_ = -1;
  bool connected_ = false;
  const seams::DeferredSignals* guard_ = nullptr;
  std::string path_;
  bool scratch_ = false;
  bool regular_ = true;
  bool writesMayWait_ = true;  // not known to be a regular file
  bool canRead_ = true;
  bool canWrite_ = true;
  std::string whyNot_;  // why the missing direction is missing
  bool exclusive_ = false;
  std::optional<FileIdentity> identity_;
  // What is buffered for writing: wbuf_'s bytes, then the kept lines, of
  // which those placed are in the file already.
  struct Kept {
    std::string_view lines;
    bool placed = false;
  };
  std::string wbuf_;
  std::vector<Kept> kept_;
  std::shared_ptr<PlacedLines> placed_;  // while lines are placed
  // While writing behind: the writes, where the file's writing ended when
  // they began, and the pieces of the write being handed over.
  std::unique_ptr<WritesBehind> behind_;
  long long writeEndBefore_ = 0;
  long long behindFrom_ = 0;
  std::vector<std::string_view> handOff_;
  std::size_t keptBytes_ = 0;
  std::string rbuf_;
  std::size_t rpos_ = 0;
  bool eof_ = false;
  bool written_ = false;
  // The file offset, followed without asking the system; a regular file is
  // read and written at it (pread, pwrite), a FIFO or device as it comes.
  long long position_ = 0;
  long long writeEnd_ = 0;  // file offset just past the last byte written
};

}  // namespace rl::textio
