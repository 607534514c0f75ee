// How the wired run is left when it does not reach its own stop: a deferred
// signal or an internal error (an exception no statement expected, such as
// std::bad_alloc) would otherwise leave the last listing buffer unwritten.
// Either way every unit is closed with what was written to it first, so
// the files hold as much after a failure as after a run that ended well.
#pragma once

#include "os/terminal_guard.h"
#include "textio/textio.h"

namespace rl::app {

// How the wired run ended: its exit status, or the deferred signal that cut
// it short (its files closed) and that the process must now end by.
struct Outcome {
  int status = 1;
  int signal = 0;
};

// Runs `body` (returning an Outcome). A seams::Interrupted becomes the
// outcome of that signal; any other exception is passed on to be reported,
// in both cases after every unit of `io` is closed.
template <class Body>
Outcome closingUnitsOnFailure(textio::TextIO& io, Body&& body) {
  try {
    return body();
  } catch (const seams::Interrupted& interrupted) {
    io.closeAllQuietly();
    return {1, interrupted.signal};
  } catch (...) {
    io.closeAllQuietly();
    throw;
  }
}

}  // namespace rl::app
