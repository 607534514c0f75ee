#include "os/terminal_guard.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "seams/interruptible_wait.h"

namespace rl::host {
namespace {

constexpr std::array<int, TerminalGuard::kHandledSignals> kSignals = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The guard whose handlers are installed. A signal handler receives nothing
// but the signal number, so this pointer is how it finds the settings to put
// back; it is the one piece of static state here, set and cleared
// by installSignalHandlers()/removeSignalHandlers() alone. Atomic, so a
// handler never sees it half-written.
std::atomic<TerminalGuard*> installedGuard{nullptr};

static_assert(std::atomic<TerminalGuard*>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<TerminalGuard::EmergencyFlush>::is_always_lock_free);

bool isDeferred(int signo) {
  return signo == SIGINT || signo == SIGTERM || signo == SIGHUP;
}

void raiseByDefault(int signo) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signo, &byDefault, nullptr);
  raise(signo);
}

}  // namespace

TerminalGuard::TerminalGuard(int terminalFd, int outputFd)
    : terminalFd_(terminalFd), outputFd_(outputFd) {
  haveSettings_ = isatty(terminalFd) == 1 && tcgetattr(terminalFd, &settings_) == 0;
}

TerminalGuard::~TerminalGuard() {
  removeSignalHandlers();
  restore();
}

bool TerminalGuard::setRestoreSequence(std::string_view bytes, std::size_t slot) {
  if (slot >= kSlots || bytes.size() > kMaxSequence) return false;
  Sequence& s = sequences_[slot];
  // A signal arriving in between sees an empty slot, never half a sequence.
  s.length.store(0);
  std::memcpy(s.bytes.data(), bytes.data(), bytes.size());
  s.length.store(bytes.size());
  return true;
}

bool TerminalGuard::clearRestoreSequence(std::size_t slot) {
  return slot < kSlots && sequences_[slot].length.exchange(0) > 0;
}

void TerminalGuard::restore() {
  if (haveSettings_) {
    int saved = errno;
    tcsetattr(terminalFd_, TCSANOW, &settings_);
    errno = saved;
  }
  for (Sequence& s : sequences_) {
    std::size_t length = s.length.exchange(0);
    if (length > 0) seams::writeAll(outputFd_, std::string_view(s.bytes.data(), length));
  }
}

void TerminalGuard::writeSequences() const {
  for (const Sequence& s : sequences_) {
    std::size_t length = s.length.load();
    if (length > 0) seams::writeAll(outputFd_, std::string_view(s.bytes.data(), length));
  }
}

void TerminalGuard::handleContinue() const {
  const sig_atomic_t continued = continues_;
  if (continued != continuesHandled_) {
    continuesHandled_ = continued;
    if (continueHook_) continueHook_();
  }
  const sig_atomic_t resized = resizes_;
  if (resized != resizesHandled_) {
    resizesHandled_ = resized;
    if (resizeHook_) resizeHook_();
  }
}

void TerminalGuard::onResize(int) {
  TerminalGuard* guard = installedGuard.load();
  if (guard != nullptr) guard->resizes_ = guard->resizes_ + 1;
}

void TerminalGuard::onStop(int) {
  TerminalGuard* guard = installedGuard.load();
  int saved = errno;
  if (guard != nullptr) guard->stopUntilContinued();
  errno = saved;
}

// The terminal as it was found, then the stop by the default action (the
// shell sees a stopped job); the settings of the moment come back after it.
void TerminalGuard::stopUntilContinued() {
  termios current{};
  bool haveCurrent = haveSettings_ && tcgetattr(terminalFd_, &current) == 0;
  if (haveSettings_) tcsetattr(terminalFd_, TCSANOW, &settings_);
  writeSequences();
  struct sigaction byDefault {};
  struct sigaction mine {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, &mine);
  sigset_t only;
  sigset_t old;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &only, &old);
  raise(SIGTSTP);  // stopped here until continued
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (haveCurrent) tcsetattr(terminalFd_, TCSANOW, &current);
  continues_ = continues_ + 1;
}

bool TerminalGuard::installSignalHandlers() {
  if (installed_) return true;
  TerminalGuard* expected = nullptr;
  if (!installedGuard.compare_exchange_strong(expected, this)) return false;
  struct sigaction action {};
  action.sa_handler = &TerminalGuard::onSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : kSignals) sigaddset(&action.sa_mask, signo);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
  struct sigaction stop = action;
  stop.sa_handler = &TerminalGuard::onStop;
  sigaction(SIGTSTP, nullptr, &previousStop_);
  if (previousStop_.sa_handler != SIG_IGN) sigaction(SIGTSTP, &stop, nullptr);
  struct sigaction resize {};
  resize.sa_handler = &TerminalGuard::onResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, &previousResize_);
  installed_ = true;
  return true;
}

void TerminalGuard::removeSignalHandlers() {
  if (!installed_) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  sigaction(SIGTSTP, &previousStop_, nullptr);
  sigaction(SIGWINCH, &previousResize_, nullptr);
  installed_ = false;
  installedGuard.store(nullptr);
}

sigset_t TerminalGuard::deferredSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void TerminalGuard::endBySignal(int signo) {
  removeSignalHandlers();
  restore();
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raiseByDefault(signo);
}

void TerminalGuard::onSignal(int signo) {
  TerminalGuard* guard = installedGuard.load();
  if (guard != nullptr) {
    int saved = errno;
    guard->restore();
    errno = saved;
    if (isDeferred(signo) && guard->pending_ == 0) {
      // Only recorded: the program flushes its files and ends by the signal
      // once it sees it (see the top of terminal_guard.h).
      guard->pending_ = signo;
      return;
    }
    EmergencyFlush flush = guard->flush_.load();
    if (flush != nullptr) flush();
  }
  // End by the default action. The signal is blocked while its handler runs,
  // so the raised one is delivered as soon as the handler returns (a crash
  // signal would also simply recur at the faulting instruction).
  raiseByDefault(signo);
}

RawModeScope::RawModeScope(int fd) : fd_(fd) {
  if (isatty(fd) != 1 || tcgetattr(fd, &saved_) != 0) return;
  termios raw = saved_;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_lflag |= ISIG;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  active_ = tcsetattr(fd, TCSANOW, &raw) == 0;
}

RawModeScope::~RawModeScope() {
  if (active_) tcsetattr(fd_, TCSANOW, &saved_);
}

}  // namespace rl::host
