#include "seams/interruptible_wait.h"

#include <limits.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

namespace rl::seams {
namespace {

// SIGPIPE blocked for the life of the scope; a SIGPIPE that the scope's
// own writes raised is taken before the old mask comes back.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &old_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalHeld() {
    if (raised_ && !wasPending_) {
      timespec zero{0, 0};
      sigtimedwait(&pipeOnly_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
  void raised() { raised_ = true; }

 private:
  sigset_t pipeOnly_;
  sigset_t old_;
  bool wasPending_ = false;
  bool raised_ = false;
};

// Waits until `fd` takes bytes. false when a signal is pending and it
// would not take them at once (the caller gives up the write).
bool awaitRoom(int fd, const DeferredSignals& guard) {
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    int n = guard.pendingSignal() != 0 ? poll(&p, 1, 0) : pollWatching(p, -1, &guard);
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // the write itself will tell
  }
}

}  // namespace

void throwIfInterrupted(const DeferredSignals* guard) {
  if (guard == nullptr) return;
  int signo = guard->pendingSignal();
  if (signo != 0) throw Interrupted{signo};
}

int pollWatching(pollfd& p, int timeoutMs, const DeferredSignals* guard) {
  if (guard == nullptr) return poll(&p, 1, timeoutMs);
  sigset_t deferred = guard->deferredSet();
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &deferred, &old);
  if (guard->pendingSignal() != 0) {
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    throwIfInterrupted(guard);
  }
  timespec limit{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  int n = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &limit, &old);
  int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  if (n < 0 && errno == EINTR) {
    throwIfInterrupted(guard);
    // Only a wait for input shows the plot again: a wait for room may be
    // the live view's own output, which must not start over inside itself.
    if (p.events & POLLIN) guard->handleContinue();
    errno = EINTR;
  }
  return n;
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t k = ::write(fd, bytes.data(), bytes.size());
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return errno;
    if (k == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(k));
  }
  return 0;
}

namespace {

// The pieces in as few gathered writes as the system takes, each made by
// write(vec, count, bytes written so far).
template <class Write>
int writeGathered(std::span<const std::string_view> pieces, std::size_t& written, Write write) {
  written = 0;
  constexpr std::size_t kMostPieces = 64;
  std::array<iovec, kMostPieces> vec{};
  std::size_t first = 0;   // the first piece not yet written whole
  std::size_t within = 0;  // bytes of it already written
  while (first < pieces.size()) {
    std::size_t n = 0;
    std::size_t asked = 0;
    for (std::size_t i = first; i < pieces.size() && n < kMostPieces; ++i, ++n) {
      const std::size_t skip = i == first ? within : 0;
      vec[n] = {const_cast<char*>(pieces[i].data() + skip), pieces[i].size() - skip};
      asked += vec[n].iov_len;
    }
    const ssize_t k = write(vec.data(), static_cast<int>(n), written);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return errno;
    auto left = static_cast<std::size_t>(k);
    written += left;
    if (left == 0 && asked > 0) return EIO;
    while (first < pieces.size() && left >= pieces[first].size() - within) {
      left -= pieces[first].size() - within;
      ++first;
      within = 0;
    }
    within += left;
  }
  return 0;
}

}  // namespace

int writeAll(int fd, std::span<const std::string_view> pieces, std::size_t& written) {
  return writeGathered(pieces, written, [fd](const iovec* vec, int n, std::size_t) {
    return ::writev(fd, vec, n);
  });
}

int writeAllAt(int fd, std::span<const std::string_view> pieces, long long offset,
               std::size_t& written) {
  return writeGathered(pieces, written, [fd, offset](const iovec* vec, int n, std::size_t done) {
    return ::pwritev(fd, vec, n, static_cast<off_t>(offset + static_cast<long long>(done)));
  });
}

int writeWatching(int fd, std::string_view bytes, const DeferredSignals* guard) {
  PipeSignalHeld held;
  // Watched writes go in pieces a pipe with room for one takes whole, so
  // a write after the wait for room does not block again.
  const std::size_t piece = guard != nullptr ? PIPE_BUF : bytes.size();
  int signo = 0;
  int failure = 0;
  while (!bytes.empty()) {
    if (guard != nullptr && !awaitRoom(fd, *guard)) {
      signo = guard->pendingSignal();
      break;
    }
    ssize_t k = ::write(fd, bytes.data(), std::min(bytes.size(), piece));
    if (k < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      if (failure == EPIPE) held.raised();
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(k));
  }
  if (signo != 0) throw Interrupted{signo};
  return failure;
}

}  // namespace rl::seams
