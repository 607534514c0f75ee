#include "app/csv_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rl::app {
namespace {

constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

int openRetrying(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Opens without emptying: created when missing (`created` then true), else
// the file found. A FIFO waits here for its reader, as it always has.
int openUntouched(const std::string& path, bool& created) {
  created = false;
  int fd = openRetrying(path, kFlags | O_CREAT | O_EXCL);
  if (fd >= 0) {
    created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = openRetrying(path, kFlags);
  if (fd >= 0 || errno != ENOENT) return fd;
  // A link to a file still to be made: made through the link, and so not
  // one this program removes again.
  return openRetrying(path, kFlags | O_CREAT);
}

std::string refusal(const char* option, const std::string& path, const std::string& why) {
  return std::string("cannot open ") + option + " file '" + path + "': " + why;
}

}  // namespace

std::unique_ptr<CsvFile> CsvFile::open(const std::string& path, const char* option,
                                       std::span<const ClaimedFile> taken, std::string& error) {
  bool created = false;
  const int fd = path.find('\0') == std::string::npos ? openUntouched(path, created) : -1;
  if (fd < 0) {
    error = refusal(option, path, path.empty() ? "no file name" : std::strerror(errno));
    return nullptr;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  const bool regular = known && S_ISREG(st.st_mode);
  std::unique_ptr<CsvFile> file(new CsvFile(fd, path, option, created, regular));
  if (known && (regular || S_ISFIFO(st.st_mode)))
    file->identity_ = textio::FileIdentity{st.st_dev, st.st_ino};
  // Checked before the lock: this process's own lock on the other CSV file
  // would otherwise be reported as another program's.
  for (const ClaimedFile& other : taken) {
    if (file->identity_ && *file->identity_ == other.identity) {
      error = refusal(option, path, std::string("file already in use by the ") + other.option +
                                        " file");
      return nullptr;
    }
  }
  if (regular && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    error = refusal(option, path, "file already in use by another program");
    return nullptr;
  }
  return file;
}

CsvFile::CsvFile(int fd, std::string path, const char* option, bool created, bool regular)
    : fd_(fd), path_(std::move(path)), option_(option), created_(created), regular_(regular) {
  out_.emplace(fd_);
}

CsvFile::~CsvFile() {
  try {
    if (out_) out_->flush();
  } catch (...) {
  }
  release();
}

void CsvFile::write(std::string_view bytes) {
  if (!started_ && regular_ && ::ftruncate(fd_, 0) != 0)
    throw seams::StreamFailure(std::strerror(errno));
  started_ = true;
  out_->write(bytes);
}

void CsvFile::flush() {
  out_->flush();
}

std::string CsvFile::close() {
  std::string fault;
  try {
    out_->flush();
  } catch (const seams::StreamFailure& f) {
    fault = f.what();
  }
  out_.reset();
  // A file never written has nothing a failed close could lose.
  if (fd_ >= 0 && ::close(fd_) != 0 && fault.empty() && started_) fault = std::strerror(errno);
  fd_ = -1;
  release();
  return fault;
}

// A file this run created and never wrote goes again, unless the name has
// come to reach another file meanwhile.
void CsvFile::release() {
  out_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (created_ && !started_ && identity_ && textio::identityOf(path_) == identity_)
    ::unlink(path_.c_str());
  created_ = false;
}

}  // namespace rl::app
