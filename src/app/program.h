// The real run: the program's services wired over the process's standard
// streams, the printer and auxiliary devices and the terminal, then the
// dialogue from its first question to the stop.
#pragma once

#include "app/options.h"

namespace rl::app {

// Runs the dialogue and returns the exit status: 0 after the normal stop,
// 1 after the error stop or an internal error (reported on standard error
// as "rootlocus: internal error: ..."). The terminal is put back the way it
// was found before this returns, whichever way the run ended.
//
// An interrupt, termination or hang-up signal does not return: the run is
// cut short at the next console wait or sweep point, every unit is closed
// with what was written to it, the terminal is restored, and the process
// ends by that signal with its default action.
int runProgram(const Options& options);

}  // namespace rl::app
