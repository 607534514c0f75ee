#include "textio/disk_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/interruptible_wait.h"

namespace rl::textio {

namespace {

// An open that waits (a FIFO waiting for its other end) is resumed after a
// signal unless a deferred one is pending.
int openWatching(const char* path, int flags, const platform::TerminalGuard* guard) {
  for (;;) {
    platform::throwIfInterrupted(guard);
    int fd = ::open(path, flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int openWithFallback(const char* path, int extra, const platform::TerminalGuard* guard) {
  for (int mode : {O_RDWR, O_RDONLY, O_WRONLY}) {
    int flags = mode | O_CLOEXEC | ((mode == O_RDONLY) ? (extra & ~O_CREAT) : extra);
    int fd = openWatching(path, flags, guard);
    if (fd >= 0) return fd;
    if (errno != EACCES && errno != EROFS && errno != EPERM && errno != EISDIR) return -1;
  }
  return -1;
}

}  // namespace

DiskFile::~DiskFile() {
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
    return;
  }
  path_ = path;
  if (path.empty() || path.find('\0') != std::string::npos)
    throw IoError{ErrorCode::FileRefused, path};
  int extra = status == OpenStatus::New       ? (O_CREAT | O_EXCL)
              : status == OpenStatus::Unknown ? O_CREAT
                                              : 0;
  int fd = openWithFallback(path.c_str(), extra, guard_);
  if (fd < 0) {
    if (errno == ENOENT && status == OpenStatus::Old) throw IoError{ErrorCode::FileNotFound, path};
    if (errno == EEXIST) throw IoError{ErrorCode::FileExists, path};
    throw IoError{ErrorCode::FileRefused, path + " (" + std::strerror(errno) + ")"};
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw IoError{ErrorCode::FileRefused, path + " (a folder)"};
  }
  fd_ = fd;
}

void DiskFile::put(std::string_view bytes) {
  int failure = platform::writeWatching(fd_, bytes, guard_);
  if (failure != 0)
    throw IoError{ErrorCode::DiskWriteFailed, path_ + " (" + std::strerror(failure) + ")"};
}

void DiskFile::flushWrites() {
  if (wbuf_.empty()) return;
  std::string pending;
  pending.swap(wbuf_);
  wbuf_.reserve(kBufferSize);
  put(pending);
  writeEnd_ = ::lseek(fd_, 0, SEEK_CUR);
}

// Before writing after reading: the file position goes back to the first
// byte not yet handed out as a line.
void DiskFile::leaveReading() {
  if (rbuf_.size() > rpos_) ::lseek(fd_, -static_cast<off_t>(rbuf_.size() - rpos_), SEEK_CUR);
  rbuf_.clear();
  rpos_ = 0;
  eof_ = false;
}

void DiskFile::writeLine(std::string_view chars) {
  leaveReading();
  written_ = true;
  if (wbuf_.size() + chars.size() + 2 > kBufferSize) {
    flushWrites();
    if (chars.size() + 2 > kBufferSize) {
      put(chars);
      put("\r\n");
      writeEnd_ = ::lseek(fd_, 0, SEEK_CUR);
      return;
    }
  }
  wbuf_.append(chars);
  wbuf_.append("\r\n");
}

bool DiskFile::readLine(std::string& line) {
  flushWrites();
  line.clear();
  while (true) {
    std::size_t nl = rbuf_.find('\n', rpos_);
    if (nl != std::string::npos) {
      line.append(rbuf_, rpos_, nl - rpos_);
      rpos_ = nl + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(rbuf_, rpos_, std::string::npos);
    rbuf_.clear();
    rpos_ = 0;
    if (eof_) {
      if (line.empty()) return false;
      if (line.back() == '\r') line.pop_back();
      return true;  // a last line without its line end
    }
    rbuf_.resize(kBufferSize);
    ssize_t k;
    do {
      awaitBytes();
      k = ::read(fd_, rbuf_.data(), kBufferSize);
    } while (k < 0 && errno == EINTR);
    if (k < 0) {
      rbuf_.clear();
      throw IoError{ErrorCode::DiskReadFailed, path_ + " (" + std::strerror(errno) + ")"};
    }
    rbuf_.resize(static_cast<std::size_t>(k));
    if (k == 0) eof_ = true;
  }
}

// A read of a FIFO waits for its writer; the wait watches for a deferred
// signal. A regular file is always ready and is read at once.
void DiskFile::awaitBytes() {
  if (guard_ == nullptr) return;
  pollfd p{fd_, POLLIN, 0};
  while (platform::pollWatching(p, -1, guard_) < 0 && errno == EINTR) {
  }
}

void DiskFile::rewind() {
  flushWrites();
  rbuf_.clear();
  rpos_ = 0;
  eof_ = false;
  ::lseek(fd_, 0, SEEK_SET);
}

void DiskFile::close(bool remove) {
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    flushWrites();
  } catch (...) {
    ::close(fd);
    fd_ = -1;
    if (scratch_ || remove) ::unlink(path_.c_str());
    scratch_ = false;
    throw;
  }
  if (written_) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) (void)::ftruncate(fd, writeEnd_);
  }
  ::close(fd);
  fd_ = -1;
  if (scratch_ || remove) ::unlink(path_.c_str());
  scratch_ = false;
}

}  // namespace rl::textio
