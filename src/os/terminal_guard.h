// Puts the terminal back the way the program found it, on every way out:
// the normal end, an exception unwinding, and the signals that end a process
// (interrupt, termination, hang-up, quit and the crash signals).
//
// Two kinds of signal. Interrupt, termination and hang-up are deferred: the
// handler restores the terminal and only records the signal, because the
// files the program has open can be flushed and closed safely only by the
// program itself, not inside a handler (C++ buffers, allocation, locks). The
// handlers are installed without SA_RESTART, so a blocking wait returns
// EINTR; whoever waits (the console input, the sweep) asks pendingSignal()
// and unwinds with Interrupted, and the program closes its files and ends by
// the signal's default action (endBySignal). A second deferred signal while
// one is pending is taken at once, as a crash signal, so a program stuck
// where nobody asks still ends. Quit and the crash signals restore, run the
// emergency flush and re-raise at once.
//
// The stop from the keyboard (SIGTSTP, Ctrl-Z) puts the terminal back the
// same way before the process stops, but keeps the sequences registered;
// when the process is continued (fg) the settings found at the stop (the
// key wait's one-key mode, say) are set again and the continue is counted.
// Drawing again is not for a handler: the waits (interruptible_wait.h) and
// the live view call handleContinue(), which runs the continue hook once
// per continue, outside the handler.
//
// The guard records the settings (termios) of the terminal on its input
// descriptor when it is built, and holds a few byte strings that are written
// to its output descriptor on restore, such as "leave the alternate screen,
// show the cursor", registered by whoever changed that state.
//
// A change of the window's size (SIGWINCH) is counted by its handler, which
// is installed with SA_RESTART so that reads and writes go on; a wait for
// input (poll, which is never restarted) and the live view's ticks call
// handleContinue(), which then runs the resize hook once per change, as
// for a continue.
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
#include <functional>
#include <string_view>

#include "seams/deferred_signals.h"

namespace rl::host {

class TerminalGuard : public seams::DeferredSignals {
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
  // Empties the slot. True when it still held a sequence, false when it was
  // empty, as it is once restore() has written it: whoever undoes the state
  // itself writes the bytes only on true, so they go out exactly once.
  bool clearRestoreSequence(std::size_t slot = 0);
  void setEmergencyFlush(EmergencyFlush flush) { flush_.store(flush); }

  // Puts the recorded terminal settings back and writes the registered
  // sequences, slot 0 first, each emptied as it is written (the state it
  // undoes is gone). Async-signal-safe; errors are ignored, there is
  // nobody left to tell.
  void restore();

  // Installs the handlers (see the top of this file): deferred signals are
  // restored and recorded, the others restored, flushed and re-raised, so
  // the exit status still says which signal it was. A signal the process was
  // started with ignored (SIGHUP under nohup, SIGINT in a background job)
  // stays ignored. false when another guard holds them.
  bool installSignalHandlers();
  // Puts the previous handlers back (also done by the destructor).
  void removeSignalHandlers();

  // Run by handleContinue() once after each continue from a stop; it puts
  // back what the stop undid (the alternate screen and its picture).
  void setContinueHook(std::function<void()> hook) { continueHook_ = std::move(hook); }
  // Run by handleContinue() once after each change of the window's size;
  // it draws the picture again at the new size.
  void setResizeHook(std::function<void()> hook) { resizeHook_ = std::move(hook); }
  // Runs the continue hook when the process was continued after a stop
  // since the last call, and the resize hook when the window's size
  // changed since then. Not for signal handlers.
  void handleContinue() const override;

  // The deferred signal received and not yet acted on; 0 when none.
  int pendingSignal() const override { return pending_; }
  // SIGINT, SIGTERM and SIGHUP: the signals whose handling is deferred.
  static sigset_t deferredSignals();
  sigset_t deferredSet() const override { return deferredSignals(); }
  // Removes the handlers, restores, and ends the process by `signo` with
  // its default action. Returns only if the signal does not end the process.
  void endBySignal(int signo);

  // The handlers; public only so the signal machinery can reach them.
  static void onSignal(int signo);
  static void onStop(int signo);
  static void onResize(int signo);

 private:
  void writeSequences() const;
  void stopUntilContinued();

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
  volatile sig_atomic_t pending_ = 0;
  bool installed_ = false;
  std::array<struct sigaction, kHandledSignals> previous_{};
  struct sigaction previousStop_ {};
  struct sigaction previousResize_ {};
  volatile sig_atomic_t continues_ = 0;
  mutable sig_atomic_t continuesHandled_ = 0;
  std::function<void()> continueHook_;
  volatile sig_atomic_t resizes_ = 0;
  mutable sig_atomic_t resizesHandled_ = 0;
  std::function<void()> resizeHook_;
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

}  // namespace rl::host
