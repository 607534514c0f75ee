// Puts the terminal back the way the program found it, on every way out:
// the normal end, an exception unwinding, and the signals that end a process
// (interrupt, termination, hang-up, quit and the crash signals).
//
// The guard records the settings (termios) of the terminal on its input
// descriptor when it is built, and holds a few byte strings that are written
// to its output descriptor on restore, such as "leave the alternate screen,
// show the cursor", registered by whoever changed that state.
//
// One instance rule: a signal handler cannot be handed an object, so the
// guard whose handlers are installed is reached through one static pointer.
// Only one guard may have its handlers installed at a time; a second
// installSignalHandlers() while another guard holds them is refused.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace rl::platform {

class TerminalGuard {
 public:
  static constexpr std::size_t kSlots = 4;
  static constexpr std::size_t kMaxSequence = 64;
  // SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT.
  static constexpr std::size_t kHandledSignals = 9;
  // Called from a signal handler after the terminal is restored; must be
  // async-signal-safe (write(2), no allocation, no locks, no stdio).
  using EmergencyFlush = void (*)();

  // `terminalFd` is the descriptor whose settings are recorded (when it is a
  // terminal); `outputFd` receives the restore sequences. Neither is owned.
  explicit TerminalGuard(int terminalFd = 0, int outputFd = 1);
  // Removes the signal handlers (when installed) and restores.
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Registers `bytes` in `slot` (0..kSlots-1), replacing what was there.
  // false, and the slot unchanged, when the slot or the length is too large.
  bool setRestoreSequence(std::string_view bytes, std::size_t slot = 0);
  void clearRestoreSequence(std::size_t slot = 0);
  void setEmergencyFlush(EmergencyFlush flush) { flush_.store(flush); }

  // Puts the recorded terminal settings back and writes the registered
  // sequences, slot 0 first. Async-signal-safe; errors are ignored, there is
  // nobody left to tell.
  void restore() const;

  // Installs the handlers: each restores, runs the emergency flush, then ends
  // the process by the signal's default action, so the exit status still
  // says which signal it was. A signal the process was started with ignored
  // (SIGHUP under nohup, SIGINT in a background job) stays ignored. false
  // when another guard holds them.
  bool installSignalHandlers();
  // Puts the previous handlers back (also done by the destructor).
  void removeSignalHandlers();

  // The handler; public only so the signal machinery can reach it.
  static void onSignal(int signo);

 private:
  struct Sequence {
    std::array<char, kMaxSequence> bytes{};
    std::atomic<std::size_t> length{0};
  };

  int terminalFd_;
  int outputFd_;
  bool haveSettings_ = false;
  termios settings_{};
  std::array<Sequence, kSlots> sequences_;
  std::atomic<EmergencyFlush> flush_{nullptr};
  bool installed_ = false;
  std::array<struct sigaction, kHandledSignals> previous_{};
};

// Switches a terminal to one-key input for the life of the scope: no line
// editing (ICANON off), no echo, one byte at a time; signals from the
// keyboard (Ctrl-C) stay on. The settings found on entry are put back when
// the scope ends. Does nothing when `fd` is not a terminal.
class RawModeScope {
 public:
  explicit RawModeScope(int fd);
  ~RawModeScope();
  RawModeScope(const RawModeScope&) = delete;
  RawModeScope& operator=(const RawModeScope&) = delete;
  bool active() const { return active_; }

 private:
  int fd_;
  bool active_ = false;
  termios saved_{};
};

}  // namespace rl::platform
