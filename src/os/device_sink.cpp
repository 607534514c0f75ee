#include "os/device_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "os/fd_output.h"
#include "seams/interruptible_wait.h"

namespace rl::host {

namespace {
constexpr std::size_t kBuffer = 4096;

// Reaps `pid`, waiting as long as it takes.
int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Waits up to `ms` (negative: without limit) for `pid` to end, watching
// `guard`; true when it has ended (it is not reaped yet).
bool awaitEnd(pid_t pid, int ms, const TerminalGuard* guard) {
  int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return ms < 0;  // no pidfd: the caller's plain wait follows
  bool ended = false;
  try {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      int n = seams::pollWatching(p, ms, guard);
      if (n < 0 && errno == EINTR) continue;
      ended = n != 0;
      break;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return ended;
}
}  // namespace

DeviceSink::DeviceSink(std::string destination) : destination_(std::move(destination)) {}

DeviceSink::DeviceSink(std::function<std::string()> find) : find_(std::move(find)) {}

DeviceSink::~DeviceSink() {
  try {
    flush();
  } catch (...) {
  }
  if (fd_ >= 0) ::close(fd_);
}

void DeviceSink::openSink() {
  if (fd_ >= 0) return;
  if (find_) {
    destination_ = find_();
    find_ = nullptr;
  }
  if (!destination_.empty() && destination_[0] == '|') {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0)
      throw seams::StreamFailure("cannot start " + destination_.substr(1) + ": " +
                                 std::strerror(errno));
    pid_t pid = ::fork();
    if (pid < 0) {
      ::close(p[0]);
      ::close(p[1]);
      throw seams::StreamFailure("cannot start " + destination_.substr(1) + ": " +
                                 std::strerror(errno));
    }
    if (pid == 0) {
      ::setpgid(0, 0);
      ::dup2(p[0], 0);
      const char* cmd = destination_.c_str() + 1;
      ::execl("/bin/sh", "sh", "-c", cmd, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid, pid);  // also here: the group exists whichever runs first
    ::close(p[0]);
    fd_ = p[1];
    child_ = pid;
    return;
  }
  fd_ = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0)
    throw seams::StreamFailure("cannot open " + destination_ + ": " + std::strerror(errno));
}

void DeviceSink::deliver() {
  if (buf_.empty()) return;
  openSink();
  std::string pending;
  pending.swap(buf_);
  writeAll(fd_, pending, destination_.c_str(), guard_);
}

void DeviceSink::write(std::string_view bytes) {
  buf_.append(bytes);
  if (buf_.size() >= kBuffer) deliver();
}

void DeviceSink::flush() {
  try {
    deliver();
  } catch (...) {
    // The command's own end is awaited as after a good job; the failure
    // of the write is what is reported (a signal meanwhile ends the run
    // after the report).
    if (child_ > 0) {
      try {
        finishCommand();
      } catch (...) {
      }
    }
    throw;
  }
  if (child_ <= 0) return;
  int status = finishCommand();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw seams::StreamFailure(destination_.substr(1) + " failed with status " +
                               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
}

int DeviceSink::finishCommand() {
  ::close(fd_);
  fd_ = -1;
  if (guard_ != nullptr && guard_->pendingSignal() != 0) {
    endCommand();
    throwIfInterrupted(guard_);
  }
  try {
    awaitEnd(child_, -1, guard_);
  } catch (...) {
    endCommand();
    throw;
  }
  int status = reap(child_);
  child_ = -1;
  return status;
}

// The command's whole group is asked to end, then made to.
void DeviceSink::endCommand() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::kill(-child_, SIGTERM);
  if (!awaitEnd(child_, kGraceMs, nullptr)) ::kill(-child_, SIGKILL);
  // What the shell left running in the group; the group's number cannot
  // be taken by another process while its leader is not yet reaped.
  ::kill(-child_, SIGKILL);
  reap(child_);
  child_ = -1;
}

std::string defaultPrinterDestination() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (true) {
    auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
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

}  // namespace rl::host
