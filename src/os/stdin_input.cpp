#include "os/stdin_input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "seams/interruptible_wait.h"

namespace rl::host {
namespace {

constexpr std::size_t kChunk = 4096;

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

StdinInput::StdinInput(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

std::optional<std::string> StdinInput::readLine() {
  return readLineUpTo(std::string::npos - 2);
}

std::optional<std::string> StdinInput::readLineUpTo(std::size_t limit) {
  if (inOverlongLine_ && !skipRestOfLine()) return std::nullopt;
  const std::size_t window = limit + 2;  // the line, a CR and the LF
  std::size_t scanned = 0;               // bytes after start_ known to hold no LF
  for (;;) {
    std::size_t lf = buffer_.find('\n', start_ + scanned);
    if (lf != std::string::npos && lf - start_ < window) return takeLine(lf, lf + 1, limit);
    scanned = buffer_.size() - start_;
    if (scanned >= window) {  // more than `limit` characters whatever ends them
      std::string cut = buffer_.substr(start_, limit + 1);
      consume(limit + 1);
      inOverlongLine_ = true;
      return cut;
    }
    if (awaitMore(-1) != Arrival::kReady) break;
  }
  if (start_ == buffer_.size()) return std::nullopt;
  return takeLine(buffer_.size(), buffer_.size(), limit);
}

// Drops input up to and including the LF that ends the line cut last;
// false when the input ends first.
bool StdinInput::skipRestOfLine() {
  for (;;) {
    std::size_t lf = buffer_.find('\n', start_);
    if (lf != std::string::npos) {
      consume(lf + 1 - start_);
      inOverlongLine_ = false;
      return true;
    }
    consume(buffer_.size() - start_);
    if (awaitMore(-1) != Arrival::kReady) return false;
  }
}

// The line from start_ to `end` (a trailing CR dropped, at most limit + 1
// characters kept); input resumes at `next`.
std::string StdinInput::takeLine(std::size_t end, std::size_t next, std::size_t limit) {
  if (end > start_ && buffer_[end - 1] == '\r') --end;
  std::string line = buffer_.substr(start_, std::min(end - start_, limit + 1));
  consume(next - start_);
  return line;
}

std::optional<unsigned char> StdinInput::readByte() {
  if (waitForByte(-1) != Arrival::kReady) return std::nullopt;
  unsigned char b = static_cast<unsigned char>(buffer_[start_]);
  consume(1);
  return b;
}

StdinInput::Arrival StdinInput::waitForByte(int timeoutMs) {
  if (start_ < buffer_.size()) return Arrival::kReady;
  return awaitMore(timeoutMs);
}

StdinInput::Arrival StdinInput::awaitMore(int timeoutMs) {
  if (ended_) return Arrival::kEnd;
  for (;;) {
    Arrival ready = waitReadable(timeoutMs);
    if (ready != Arrival::kReady) return ready;
    Arrival got = readChunk();
    if (got != Arrival::kTimedOut) return got;
    // Readable but nothing to read (a non-blocking descriptor): wait again.
  }
}

void StdinInput::throwIfInterrupted() const {
  if (guard_ == nullptr) return;
  int signo = guard_->pendingSignal();
  if (signo != 0) throw seams::Interrupted{signo};
}

// One poll; a deferred signal before or during it ends the wait (see
// interruptible_wait.h).
int StdinInput::pollOnce(pollfd& p, int waitMs) {
  return seams::pollWatching(p, waitMs, guard_);
}

// Waits until a read will not block; interruptions by signals resume the wait
// for the time that is left, unless a deferred signal is pending.
StdinInput::Arrival StdinInput::waitReadable(int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    int wait = timeoutMs < 0 ? -1 : remainingMs(deadline);
    int n = pollOnce(p, wait);
    if (n > 0) return Arrival::kReady;  // data, hang-up or error: the read tells
    if (n == 0) return Arrival::kTimedOut;
    if (errno != EINTR) return Arrival::kReady;
    throwIfInterrupted();
  }
}

// One read(2) into the buffer: kReady when bytes came, kEnd at the end of
// input or on an error, kTimedOut when a non-blocking read found nothing.
StdinInput::Arrival StdinInput::readChunk() {
  char chunk[kChunk];
  for (;;) {
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return Arrival::kReady;
    }
    if (n < 0 && errno == EINTR) {
      throwIfInterrupted();
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Arrival::kTimedOut;
    ended_ = true;
    return Arrival::kEnd;
  }
}

void StdinInput::consume(std::size_t n) {
  start_ += std::min(n, buffer_.size() - start_);
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ >= kChunk && start_ * 2 >= buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

void StdinInput::replaceFront(std::size_t n, std::string_view with) {
  n = std::min(n, buffer_.size() - start_);
  buffer_ = std::string(with) + buffer_.substr(start_ + n);
  start_ = 0;
}

}  // namespace rl::host
