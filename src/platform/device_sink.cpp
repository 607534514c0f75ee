/*
 * Collects output in memory and passes it on to a file or to a shell command's standard input.
 * write() gathers bytes until kBuffer is reached, deliver() opens the destination if need be and
 * writes them out, and flush() also ends a running command and checks its status. fd_ and child_
 * carry the state between these calls: child_ is positive only while a command is running.
 */
#include "platform/device_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/fd_output.h"

namespace rl::platform {

namespace {
constexpr std::size_t kBuffer = 4096;
}

DeviceSink::DeviceSink(std::string destination) : destination_(std::move(destination)) {}

DeviceSink::~DeviceSink() {
  try {
    flush();
  } catch (...) {
  }
  if (fd_ >= 0) ::close(fd_);
}

void DeviceSink::openSink() {
  if (fd_ >= 0) return;
  if (!destination_.empty() && destination_[0] == '|') {
    int p[2];
    // Close-on-exec keeps the command from inheriting its own pipe's write end, which would stop
    // it from ever seeing end of input. The copy dup2 makes as descriptor 0 lacks the flag and
    // survives the exec.
    if (::pipe2(p, O_CLOEXEC) != 0)
      throw StreamFailure("cannot start " + destination_.substr(1) + ": " + std::strerror(errno));
    pid_t pid = ::fork();
    if (pid < 0) {
      ::close(p[0]);
      ::close(p[1]);
      throw StreamFailure("cannot start " + destination_.substr(1) + ": " + std::strerror(errno));
    }
    if (pid == 0) {
      ::dup2(p[0], 0);
      const char* cmd = destination_.c_str() + 1;
      ::execl("/bin/sh", "sh", "-c", cmd, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(p[0]);
    fd_ = p[1];
    child_ = pid;
    return;
  }
  fd_ = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) throw StreamFailure("cannot open " + destination_ + ": " + std::strerror(errno));
}

void DeviceSink::deliver() {
  if (buf_.empty()) return;
  openSink();
  // The buffer is emptied before the write, so after a failed write a later flush does not send
  // the same bytes twice.
  std::string pending;
  pending.swap(buf_);
  writeAll(fd_, pending, destination_.c_str());
}

void DeviceSink::write(std::string_view bytes) {
  buf_.append(bytes);
  if (buf_.size() >= kBuffer) deliver();
}

void DeviceSink::flush() {
  try {
    deliver();
  } catch (...) {
    // The command is ended and waited for even when delivery failed, so that no zombie stays
    // behind and the next write can start a new one.
    if (child_ > 0) {
      ::close(fd_);
      fd_ = -1;
      int st;
      while (::waitpid(child_, &st, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
    }
    throw;
  }
  // A file stays open after a flush, and later writes go on appending to it.
  if (child_ <= 0) return;
  ::close(fd_);
  fd_ = -1;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(child_, &status, 0);
  } while (r < 0 && errno == EINTR);
  child_ = -1;
  // A command that exits with 3 is reported as status 3, one killed by a signal as -1.
  if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw StreamFailure(destination_.substr(1) + " failed with status " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
}

std::string defaultPrinterDestination() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (true) {
    auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty entry in PATH means the current folder: "/bin::/opt" tries /bin/lp, ./lp and
    // /opt/lp.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/lp";
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return "|lp";
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return "printer-output.txt";
}

std::string defaultAuxDestination() {
  return "line-output.txt";
}

}  // namespace rl::platform
