// A run cut short by a signal or an internal error still leaves the listing
// file holding every line written to it: the units are closed before the
// outcome is taken or the error passed on to be reported.
#include "app/unit_closing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/run_program.h"

namespace rl::testing {
namespace {

struct Case {
  const char* name;
  std::function<void()> failure;
  bool passedOn;  // the exception reaches the caller
  int signal;     // the outcome's signal when it does not
};

TEST(UnitClosingTest, ListingKeepsItsLinesWhenTheRunIsCutShort) {
  const std::vector<Case> cases = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, true, 0},
      {"logic error", [] { throw std::logic_error("broken"); }, true, 0},
      {"unknown", [] { throw 7; }, true, 0},
      {"interrupt", [] { throw seams::Interrupted{SIGINT}; }, false, SIGINT},
      {"hang-up", [] { throw seams::Interrupted{SIGHUP}; }, false, SIGHUP},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string listing = dir.file("list.txt");
    StringOutput out, err, printer, aux;
    ScriptedInput in;
    textio::TextIO io(textio::Devices{out, err, in, printer, aux, {}});
    io.openUnit(2, listing, "UNKNOWN");
    io.writeFormatted(2, "2X, A", {std::string_view("GAIN = 1")});
    auto run = [&] {
      return app::closingUnitsOnFailure(io, [&]() -> app::Outcome {
        c.failure();
        return {0, 0};
      });
    };
    if (c.passedOn) {
      EXPECT_ANY_THROW(run()) << c.name;
    } else {
      app::Outcome outcome = run();
      EXPECT_EQ(outcome.signal, c.signal) << c.name;
      EXPECT_EQ(outcome.status, 1) << c.name;
    }
    EXPECT_EQ(readFile(listing), "  GAIN = 1\r\n") << c.name;
    EXPECT_EQ(err.text, "") << c.name;
  }
}

}  // namespace
}  // namespace rl::testing
