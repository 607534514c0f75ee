#include "os/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seams/interruptible_wait.h"

namespace rl::host {
namespace {

std::string reason(int error) {
  return std::strerror(error);
}

// The file the picture goes to: `path` itself, or for a symbolic link the
// regular file it names; "" or why it is refused.
std::string pictureTarget(const std::string& path, std::string& target) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return reason(errno);
    target = path;
    return "";
  }
  std::string named = path;
  if (S_ISLNK(st.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return reason(errno);
    named = resolved;
    std::free(resolved);
    if (::stat(named.c_str(), &st) != 0) return reason(errno);
  }
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  target = named;
  return "";
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Pictures get the permissions of any new file (0666 less the umask), not
// the owner-only ones of a temporary file.
void giveOrdinaryPermissions(int fd) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  (void)::fchmod(fd, 0666 & ~mask);
}

std::string replace(const std::string& target, std::string_view bytes) {
  std::string temporary = folderOf(target) + "/.rootlocus-picture-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return reason(errno);
  giveOrdinaryPermissions(fd);
  const int written = seams::writeAll(fd, bytes);
  std::string error = written == 0 ? "" : reason(written);
  if (::close(fd) != 0 && error.empty()) error = reason(errno);
  if (error.empty() && std::rename(temporary.c_str(), target.c_str()) != 0) error = reason(errno);
  if (!error.empty()) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

std::string writePictureFile(const std::string& path, std::string_view bytes) noexcept {
  try {
    std::string target;
    std::string fault = pictureTarget(path, target);
    if (fault.empty()) fault = replace(target, bytes);
    return fault;
  } catch (...) {
    return "out of memory";
  }
}

}  // namespace rl::host
