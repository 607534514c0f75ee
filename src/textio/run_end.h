// The end of a run. `stopRun` and the error stop throw it after every unit
// is closed; the wiring in app/program.cpp catches it around the dialogue
// and hands its exit status to `main`. The process also ends without it
// when the window's display server is lost (a report, the units closed,
// then _Exit(1), as the window library cannot go on), and by a signal
// (os/terminal_guard.h): an interrupt, terminate or hang-up once the files
// are flushed, any other at once.
//
// It is a std::exception so that one reaching a place that does not expect
// it (a test, the last-resort report) says why the run ended rather than
// passing as an unknown exception.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace rl::textio {

struct RunEnd : std::exception {
  explicit RunEnd(int status, std::string why = {})
      : exitStatus(status),
        message("run ended with status " + std::to_string(status) +
                (why.empty() ? std::string() : ": " + std::move(why))) {}
  const char* what() const noexcept override { return message.c_str(); }

  int exitStatus = 0;  // 0 after the normal stop, 1 after an error report
  std::string message;
};

}  // namespace rl::textio
