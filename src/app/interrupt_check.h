// The sweep's check for a deferred signal (interrupt, termination, hang-up):
// a plot pass observer that unwinds the pass with seams::Interrupted once
// the terminal guard holds a pending signal, so a long sweep ends within one
// gain of the signal and the program can close its files before it ends.
#pragma once

#include "dialogue/dialogue.h"
#include "os/terminal_guard.h"

namespace rl::app {

class InterruptCheck : public dialogue::PlotPassObserver {
 public:
  // `guard` must outlive the check.
  explicit InterruptCheck(const host::TerminalGuard& guard) : guard_(guard) {}
  // Both throw seams::Interrupted when a signal is pending.
  void afterSweepPoint() override;
  bool seesSweepPoints() const override { return false; }
  void beforeKeyWait() override;

 private:
  void check() const;
  const host::TerminalGuard& guard_;
};

}  // namespace rl::app
