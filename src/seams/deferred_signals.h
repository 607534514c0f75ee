// What a blocking wait needs to know about the deferred signals (interrupt,
// termination, hang-up): whether one is pending, which signals they are, and
// what to do after the process was stopped and continued. The terminal guard
// answers these; the waits (interruptible_wait.h) and the files of the text
// I/O layer ask through this interface, so they need not know the terminal.
#pragma once

#include <signal.h>

namespace rl::seams {

// Thrown out of a wait when a deferred signal is pending: whoever catches it
// closes the files and ends the program by that signal. Not a
// std::exception, so no handler for ordinary failures takes it by mistake.
struct Interrupted {
  int signal = 0;
};

class DeferredSignals {
 public:
  virtual ~DeferredSignals() = default;
  // The deferred signal that arrived, or 0.
  virtual int pendingSignal() const = 0;
  // The signals that are deferred, to block around a wait.
  virtual sigset_t deferredSet() const = 0;
  // Called by a wait for input that a continue after a stop cut short.
  virtual void handleContinue() const = 0;
};

}  // namespace rl::seams
