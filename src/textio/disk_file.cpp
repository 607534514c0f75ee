#include "textio/disk_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "seams/interruptible_wait.h"

namespace rl::textio {

namespace {

bool refusedForThisMode(int err) {
  return err == EACCES || err == EROFS || err == EPERM || err == EISDIR;
}

// An open that waits (a FIFO waiting for its other end) is resumed after a
// signal unless a deferred one is pending.
int openWatching(const char* path, int flags, const seams::DeferredSignals* guard) {
  for (;;) {
    seams::throwIfInterrupted(guard);
    int fd = ::open(path, flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Read-write, else read-only, else write-only. `refused` gets why read-write
// was not had; errno tells why nothing was.
int openWithFallback(const char* path, int extra, const seams::DeferredSignals* guard, int& mode,
                     int& refused) {
  refused = 0;
  for (int m : {O_RDWR, O_RDONLY, O_WRONLY}) {
    int flags = m | O_CLOEXEC | O_NOCTTY | ((m == O_RDONLY) ? (extra & ~O_CREAT) : extra);
    int fd = openWatching(path, flags, guard);
    if (fd >= 0) {
      mode = m;
      return fd;
    }
    if (m == O_RDWR) refused = errno;
    if (!refusedForThisMode(errno)) return -1;
  }
  return -1;
}

std::string withReason(const std::string& path, const std::string& reason) {
  return path + " (" + reason + ")";
}

FileIdentity identityFrom(const struct stat& st) {
  return {st.st_dev, st.st_ino};
}

}  // namespace

// A placement counts itself under way before it looks at the stop, and the
// stop is set before placements under way are counted: either the
// placement sees the stop, or the stop waits for it.
std::size_t PlacedLines::place(std::string_view bytes, long long offset) {
  placing_.fetch_add(1);
  std::size_t written = 0;
  if (!stopped_.load()) {
    const std::string_view pieces[] = {bytes};
    seams::writeAllAt(fd_, pieces, offset, written);
    const long long end = offset + static_cast<long long>(written);
    long long before = end_.load();
    while (end > before && !end_.compare_exchange_weak(before, end)) {
    }
  }
  placing_.fetch_sub(1);
  return written;
}

// Placements are a write each, over in microseconds.
void PlacedLines::stop() {
  stopped_.store(true);
  while (placing_.load() != 0) std::this_thread::yield();
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identityFrom(st);
}

DiskFile::~DiskFile() {
  behind_.reset();
  if (placed_) placed_->stop();
  if (fd_ >= 0) ::close(fd_);
  if (scratch_ && !path_.empty()) ::unlink(path_.c_str());
}

void DiskFile::open(const std::string& path, OpenStatus status) {
  wbuf_.reserve(kBufferSize);
  if (status == OpenStatus::Scratch) {
    std::string tmpl = "/tmp/rootlocus-scratch-XXXXXX";
    fd_ = ::mkstemp(tmpl.data());
    if (fd_ < 0) throw IoError{ErrorCode::FileRefused, "scratch file"};
    path_ = tmpl;
    scratch_ = true;
    writesMayWait_ = false;
    connected_ = true;
    return;
  }
  path_ = path;
  if (path.empty() || path.find('\0') != std::string::npos)
    throw IoError{ErrorCode::FileRefused, path};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (status == OpenStatus::New) throw IoError{ErrorCode::FileExists, path};
    if (S_ISDIR(st.st_mode)) throw IoError{ErrorCode::FileRefused, path + " (a folder)"};
    if (!S_ISREG(st.st_mode)) {
      regular_ = false;
      // A device keeps no position of its own, so only a FIFO is one
      // connection's alone.
      if (S_ISFIFO(st.st_mode)) identity_ = identityFrom(st);
      connected_ = true;
      return;
    }
  }
  int extra = status == OpenStatus::New       ? (O_CREAT | O_EXCL)
              : status == OpenStatus::Unknown ? O_CREAT
                                              : 0;
  openRegular(path, extra);
}

void DiskFile::openRegular(const std::string& path, int extra) {
  int mode = O_RDWR;
  int refused = 0;
  int fd = openWithFallback(path.c_str(), extra, guard_, mode, refused);
  if (fd < 0) {
    if (errno == ENOENT && !(extra & O_CREAT)) throw IoError{ErrorCode::FileNotFound, path};
    if (errno == EEXIST) throw IoError{ErrorCode::FileExists, path};
    throw IoError{ErrorCode::FileRefused, withReason(path, std::strerror(errno))};
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw IoError{ErrorCode::FileRefused, path + " (a folder)"};
    }
    identity_ = identityFrom(st);
    writesMayWait_ = !S_ISREG(st.st_mode);
  }
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    throw IoError{ErrorCode::FileInUse, "by another program"};
  }
  canRead_ = mode != O_WRONLY;
  canWrite_ = mode != O_RDONLY;
  if (mode != O_RDWR) whyNot_ = std::strerror(refused);
  fd_ = fd;
  connected_ = true;
}

// A file that is not a regular file is opened at its first use, for that
// use alone.
void DiskFile::openForUse(Direction d) {
  if (fd_ >= 0 || regular_ || !connected_) return;
  const bool reading = d == Direction::Read;
  // Opening a FIFO waits here until the other end is opened.
  int fd =
      openWatching(path_.c_str(), (reading ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY, guard_);
  if (fd < 0) throw IoError{ErrorCode::FileRefused, withReason(path_, std::strerror(errno))};
  canRead_ = reading;
  canWrite_ = !reading;
  whyNot_ =
      reading ? "not a regular file, opened for reading" : "not a regular file, opened for writing";
  fd_ = fd;
}

// The first line written takes the lock from shared to exclusive.
void DiskFile::claimForWriting() {
  if (exclusive_ || !regular_ || scratch_) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    throw IoError{ErrorCode::FileInUse, "by another program"};
  exclusive_ = true;
}

// A regular file takes every byte at once (poll() would say so without
// waiting) and has no reader to go away, so its buffer goes in one write,
// with no wait to watch and no SIGPIPE to hold off: a pass that lists tens
// of megabytes would otherwise spend more on the watching than on the
// writing. A FIFO or a device is written watching for signals.
//
// The file offset is counted here rather than asked of the system after
// every write: bytes a failed write still wrote count too.
void DiskFile::put(std::span<const std::string_view> pieces) {
  int failure = 0;
  if (writesMayWait_) {
    for (std::string_view piece : pieces)
      if ((failure = seams::writeWatching(fd_, piece, guard_)) != 0) break;
  } else {
    // Bytes of its own where lines may be placed: placing ends first, so
    // that no placement lands on them after.
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    if (placed_ && position_ + static_cast<long long>(size) > placed_->base()) stopPlacing();
    std::size_t written = 0;
    failure = seams::writeAllAt(fd_, pieces, position_, written);
    position_ += static_cast<long long>(written);
  }
  if (failure != 0)
    throw IoError{ErrorCode::DiskWriteFailed, withReason(path_, std::strerror(failure))};
}

// The buffer is dropped whether or not it could be written: a failed write
// is reported once, at the line that found it. Placed lines are in the file
// already: the writes go around them.
void DiskFile::flushWrites() {
  if (buffered() == 0) return;
  if (behind_) return handOffWrites();
  // Placing ends before the file writes a byte of its own where lines may
  // be placed (while the buffer still tells where the lines handed over end).
  if (placed_) {
    long long at = position_ + static_cast<long long>(wbuf_.size());
    bool ownBytesThere = !wbuf_.empty() && at > placed_->base();
    for (const Kept& k : kept_) {
      at += static_cast<long long>(k.lines.size());
      ownBytesThere = ownBytesThere || (!k.placed && at > placed_->base());
    }
    if (ownBytesThere) stopPlacing();
  }
  std::vector<std::string_view> pieces;
  pieces.reserve(kept_.size() + 1);
  if (!wbuf_.empty()) pieces.push_back(wbuf_);
  try {
    for (const Kept& k : kept_) {
      if (!k.placed) {
        pieces.push_back(k.lines);
        continue;
      }
      if (!pieces.empty()) put(pieces);
      pieces.clear();
      position_ += static_cast<long long>(k.lines.size());
    }
    if (!pieces.empty()) put(pieces);
  } catch (...) {
    wbuf_.clear();
    kept_.clear();
    keptBytes_ = 0;
    throw;
  }
  wbuf_.clear();
  kept_.clear();
  keptBytes_ = 0;
  writeEnd_ = position_;
}

// The lines may go as soon as this returns: the writes behind that read
// them are done first (one that failed is told later, at the failure's turn).
void DiskFile::releaseKept() {
  if (behind_) behind_->finish();
  for (const Kept& k : kept_) wbuf_.append(k.lines);
  kept_.clear();
  keptBytes_ = 0;
  stopPlacing();
}

// A file this connection has not written yet may hold bytes past the
// placed lines' first place that no serial writer would touch: it takes
// them only when it ends there. Either way it is claimed for writing
// first, as the first line handed over would claim it.
std::shared_ptr<PlacedLines> DiskFile::placeLines() {
  stopWritingBehind();
  stopPlacing();
  if (!keepsLines() || !canWrite_ || fd_ < 0) return nullptr;
  try {
    claimForWriting();
  } catch (const IoError&) {
    return nullptr;  // the first line handed over fails as it would have
  }
  leaveReading();
  const long long base = position_ + static_cast<long long>(buffered());
  struct stat st {};
  if (!written_ && (::fstat(fd_, &st) != 0 || st.st_size > base)) return nullptr;
  placed_ = std::make_shared<PlacedLines>(fd_, base);
  return placed_;
}

// Bytes placed past those handed over (a sweep stopped early) are cut off:
// a serial writer never wrote them.
void DiskFile::stopPlacing() {
  if (!placed_) return;
  placed_->stop();
  const long long end = position_ + static_cast<long long>(buffered());
  // A cut that fails leaves them to the close's.
  if (placed_->end() > end && ::ftruncate(fd_, end) != 0) {
  }
  placed_.reset();
}

void DiskFile::releaseKept(std::string_view memory) {
  if (behind_) behind_->release(memory);
  std::size_t through = 0;  // kept lines up to here lie in or before `memory`
  for (std::size_t i = 0; i < kept_.size(); ++i)
    if (sharesBytes(kept_[i].lines, memory)) through = i + 1;
  for (std::size_t i = 0; i < through; ++i) {
    wbuf_.append(kept_[i].lines);
    keptBytes_ -= kept_[i].lines.size();
  }
  kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(through));
}

// Before writing after reading: the file position goes back to the first
// byte not yet handed out as a line.
void DiskFile::leaveReading() {
  if (rbuf_.size() > rpos_ && positional()) {
    position_ -= static_cast<long long>(rbuf_.size() - rpos_);
  } else if (rbuf_.size() > rpos_) {
    const off_t at = ::lseek(fd_, -static_cast<off_t>(rbuf_.size() - rpos_), SEEK_CUR);
    if (at >= 0) position_ = at;
  }
  rbuf_.clear();
  rpos_ = 0;
  eof_ = false;
}

// A file that could be opened for reading only fails at its first line
// written, with the reason the open for writing was refused, rather than
// later, at the close, for a reason nobody can act on.
void DiskFile::writeLine(std::string_view chars) {
  writeBytes(chars, "\r\n");
}

void DiskFile::writeLines(std::string_view endedLines) {
  writeBytes(endedLines, {});
}

void DiskFile::prepareWrite() {
  openForUse(Direction::Write);
  if (!canWrite_) throw IoError{ErrorCode::DiskWriteFailed, withReason(path_, whyNot_)};
  claimForWriting();
  leaveReading();
  written_ = true;
}

void DiskFile::writeBytes(std::string_view first, std::string_view second) {
  stopWritingBehind();
  prepareWrite();
  releaseKept();
  const std::size_t size = first.size() + second.size();
  if (wbuf_.size() + size > kBufferSize) {
    flushWrites();
    if (size > kBufferSize) {
      put({first, second});
      writeEnd_ = position_;
      return;
    }
  }
  wbuf_.append(first);
  wbuf_.append(second);
}

void DiskFile::writeKeptLines(std::string_view endedLines, long long placedAt) {
  if (behind_ && behind_->failed()) stopWritingBehind();
  prepareWrite();
  const bool there = placedAt >= 0 && placedAt == position_ + static_cast<long long>(buffered());
  const std::size_t size = endedLines.size();
  if (buffered() + size > kBufferSize) flushWrites();
  // Placed where they belong, by a placement the flush did not stop (and
  // so cut off after the lines before these).
  const bool placed = there && placed_ != nullptr;
  if (size > kBufferSize) {
    if (placed) {
      position_ += static_cast<long long>(size);
    } else if (behind_) {
      behind_->write({}, std::span(&endedLines, 1), position_);
      position_ += static_cast<long long>(size);
    } else {
      put({endedLines});
    }
    writeEnd_ = position_;
    return;
  }
  if (size == 0) return;
  Kept* last = kept_.empty() ? nullptr : &kept_.back();
  if (last != nullptr && last->placed == placed &&
      last->lines.data() + last->lines.size() == endedLines.data())
    last->lines = std::string_view(last->lines.data(), last->lines.size() + size);
  else
    kept_.push_back({endedLines, placed});
  keptBytes_ += size;
}

bool DiskFile::startWritingBehind() {
  if (behind_) return true;
  if (!keepsLines() || placed_ || fd_ < 0 || !canWrite_) return false;
  try {
    behind_ = std::make_unique<WritesBehind>(fd_);
  } catch (const std::system_error&) {
    return false;
  }
  writeEndBefore_ = writeEnd_;
  behindFrom_ = position_;
  return true;
}

void DiskFile::stopWritingBehind() {
  if (!behind_) return;
  const WritesBehind::Outcome outcome = behind_->finish();
  behind_.reset();
  if (outcome.failure != 0) failedBehind(outcome);
}

// The buffer as one gathered write, the bytes of its own copied and the
// kept lines read where they are: the file's offsets move on as if it went
// through.
void DiskFile::handOffWrites() {
  handOff_.clear();
  for (const Kept& k : kept_) handOff_.push_back(k.lines);
  behind_->write(wbuf_, handOff_, position_);
  position_ += static_cast<long long>(buffered());
  writeEnd_ = position_;
  wbuf_.clear();
  kept_.clear();
  keptBytes_ = 0;
}

// Where a serial writer would be after the write that failed: its offset
// past what that write still wrote, the writing's end where the writes
// before it ended, nothing buffered; the failure reported as it would be.
void DiskFile::failedBehind(const WritesBehind::Outcome& outcome) {
  position_ = outcome.end;
  writeEnd_ = outcome.failedAt == behindFrom_ ? writeEndBefore_ : outcome.failedAt;
  wbuf_.clear();
  kept_.clear();
  keptBytes_ = 0;
  throw IoError{ErrorCode::DiskWriteFailed, withReason(path_, std::strerror(outcome.failure))};
}

bool DiskFile::readLine(std::string& line, std::size_t limit) {
  stopWritingBehind();
  openForUse(Direction::Read);
  if (!canRead_) throw IoError{ErrorCode::DiskReadFailed, withReason(path_, whyNot_)};
  stopPlacing();
  flushWrites();
  line.clear();
  auto tooLong = [&] {
    return IoError{ErrorCode::LineTooLong,
                   path_ + " (a line longer than " + std::to_string(limit) + " characters)"};
  };
  while (true) {
    std::size_t nl = rbuf_.find('\n', rpos_);
    std::size_t end = nl == std::string::npos ? rbuf_.size() : nl;
    // Room for the line and the CR that may end it, and no more.
    if (line.size() + (end - rpos_) > limit + 1) throw tooLong();
    line.append(rbuf_, rpos_, end - rpos_);
    if (nl != std::string::npos) {
      rpos_ = nl + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > limit) throw tooLong();
      return true;
    }
    rbuf_.clear();
    rpos_ = 0;
    if (eof_) {
      if (line.empty()) return false;
      if (line.back() == '\r') line.pop_back();
      if (line.size() > limit) throw tooLong();
      return true;  // a last line without its line end
    }
    rbuf_.resize(kBufferSize);
    ssize_t k;
    do {
      awaitBytes();
      k = positional() ? ::pread(fd_, rbuf_.data(), kBufferSize, static_cast<off_t>(position_))
                       : ::read(fd_, rbuf_.data(), kBufferSize);
    } while (k < 0 && errno == EINTR);
    if (k < 0) {
      rbuf_.clear();
      throw IoError{ErrorCode::DiskReadFailed, withReason(path_, std::strerror(errno))};
    }
    position_ += k;
    rbuf_.resize(static_cast<std::size_t>(k));
    if (k == 0) eof_ = true;
  }
}

// A read of a FIFO waits for its writer; the wait watches for a deferred
// signal. A regular file is always ready and is read at once.
void DiskFile::awaitBytes() {
  if (guard_ == nullptr) return;
  pollfd p{fd_, POLLIN, 0};
  while (seams::pollWatching(p, -1, guard_) < 0 && errno == EINTR) {
  }
}

void DiskFile::rewind() {
  if (fd_ < 0) return;  // not opened yet: nothing read or written
  stopWritingBehind();
  stopPlacing();
  flushWrites();
  rbuf_.clear();
  rpos_ = 0;
  eof_ = false;
  ::lseek(fd_, 0, SEEK_SET);
  position_ = 0;
}

void DiskFile::release() {
  behind_.reset();
  if (placed_) placed_->stop();
  placed_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connected_ = false;
  exclusive_ = false;
}

// A file that was written is whole only once it is cut where the writing
// ended and closed without an error (a network file system may report a
// lost write only at the close): either failing fails the close, after the
// handle is released all the same. A file removed on closing has nothing
// left to lose.
void DiskFile::close(bool remove) {
  if (!connected_) return;
  const bool unlinkAfter = scratch_ || remove;
  try {
    stopWritingBehind();
    stopPlacing();
    flushWrites();
  } catch (...) {
    release();
    if (unlinkAfter) ::unlink(path_.c_str());
    scratch_ = false;
    throw;
  }
  int failure = 0;
  if (written_ && regular_) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd_, writeEnd_) != 0)
      failure = errno;
  }
  const int closeFailure = fd_ >= 0 && ::close(fd_) != 0 ? errno : 0;
  fd_ = -1;
  release();
  if (failure == 0 && written_) failure = closeFailure;
  if (unlinkAfter) ::unlink(path_.c_str());
  scratch_ = false;
  if (failure != 0 && !unlinkAfter)
    throw IoError{ErrorCode::DiskWriteFailed, withReason(path_, std::strerror(failure))};
}

}  // namespace rl::textio
