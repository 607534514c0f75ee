/*
 * Both observer hooks poll the terminal guard and unwind the plot pass by throwing the signal.
 */
#include "app/interrupt_check.h"

namespace rl::app {

void InterruptCheck::afterSweepPoint() {
  check();
}

void InterruptCheck::beforeKeyWait() {
  check();
}

void InterruptCheck::check() const {
  int signo = guard_.pendingSignal();
  if (signo != 0) throw seams::Interrupted{signo};
}

}  // namespace rl::app
