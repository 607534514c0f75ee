// The plot frame's check messages as console records.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/dialogue_rig.h"

namespace rl::testing {
namespace {

struct RecordCase {
  const char* what;
  std::function<void(plot::FrameReporter&)> write;
  std::string shown;  // the record without its line-control character
};

TEST(ConsoleFrameReporterTest, EachRecordFormIsOneConsoleLine) {
  const RecordCase cases[] = {
      {"text", [](auto& r) { r.text(" column values can not be equal"); },
       "column values can not be equal"},
      {"text then I5", [](auto& r) { r.textI5(" icol1= ", std::int16_t{40}); }, "icol1=    40"},
      {"I5 negative", [](auto& r) { r.textI5(" irow2=", std::int16_t{-1234}); }, "irow2=-1234"},
      {"I5 too wide", [](auto& r) { r.textI5(" icol2= ", std::int16_t{-12345}); }, "icol2= *****"},
      {"text then I4", [](auto& r) { r.textI4(" for iopt = ", std::int16_t{-2}); },
       "for iopt =   -2"},
      {"text then E14.6", [](auto& r) { r.textE14_6(" xmin= ", 1.5f); }, "xmin=    .150000E+01"},
      {"E14.6 negative", [](auto& r) { r.textE14_6(" xmax= ", -0.000123f); },
       "xmax=   -.123000E-03"},
      {"E14.6 zero", [](auto& r) { r.textE14_6(" xmax= ", 0.0f); }, "xmax=    .000000E+00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DialogueRig rig("");
    // As the first line of the run it starts where the cursor stands ...
    c.write(rig.reporter);
    // ... and the next record ends it.
    rig.reporter.text(" next");
    EXPECT_EQ(rig.out.text, c.shown + "\r\nnext");
    EXPECT_EQ(rig.printer.text, "");
    EXPECT_EQ(rig.err.text, "");
  }
}

}  // namespace
}  // namespace rl::testing
