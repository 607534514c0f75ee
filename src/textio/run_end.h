// The end of a run. `stopRun` and the error stop throw it after every unit
// is closed; `main` catches it and returns its exit status. Nothing else in
// the program ends the process.
#pragma once

namespace rl::textio {

struct RunEnd {
  int exitStatus = 0;  // 0 after the normal stop, 1 after an error report
};

}  // namespace rl::textio
