// SGR mouse reports found at the front of the input, and what is not one.
#include "terminal/mouse_report.h"

#include <gtest/gtest.h>

#include <string>

namespace rl::host {
namespace {

using State = MouseParse::State;

// In the first number 32 marks motion and 64 the wheel, and the low bits give the button; a final
// M is a press and a final m a release. The q after the second report is not counted in its 11
// bytes. Input is held back as incomplete only once ESC [ < has been seen, so a lone ESC still
// goes to the key decoder. Overlong numbers are refused, so a run of 30 digits does not wait for
// an end.
TEST(MouseReport, ReportsAndNonReports) {
  const struct {
    std::string bytes;
    State state;
    std::size_t length;
    MouseReport report;
  } cases[] = {
      {"\x1b[<0;85;10M", State::Complete, 11, {0, false, false, false, 85, 10}},
      {"\x1b[<0;85;10mq", State::Complete, 11, {0, false, false, true, 85, 10}},
      {"\x1b[<32;3;4M", State::Complete, 10, {0, true, false, false, 3, 4}},
      {"\x1b[<2;1;1M", State::Complete, 9, {2, false, false, false, 1, 1}},
      {"\x1b[<64;7;8M", State::Complete, 10, {0, false, true, false, 7, 8}},
      {"\x1b[<0;85", State::Incomplete, 0, {}},
      {"\x1b[<", State::Incomplete, 0, {}},
      // Bytes that leave the key decoder its own sequences and keys.
      {"", State::NotMouse, 0, {}},
      {"\x1b", State::NotMouse, 0, {}},
      {"\x1b[", State::NotMouse, 0, {}},
      {"\x1b[A", State::NotMouse, 0, {}},
      {"\x1b[<0;;1M", State::NotMouse, 0, {}},
      {"\x1b[<0;1;2;3M", State::NotMouse, 0, {}},
      {"\x1b[<0;1;2x", State::NotMouse, 0, {}},
      {"\x1b[<0;1M", State::NotMouse, 0, {}},
      {"\x1b[<" + std::string(30, '1'), State::NotMouse, 0, {}},
      {"\x1b[<0;1234567;1M", State::NotMouse, 0, {}},
  };
  for (const auto& c : cases) {
    const MouseParse p = parseMouseReport(c.bytes);
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(p.state, c.state);
    // Length and report are compared only for a complete report; the table has placeholders there
    // otherwise.
    if (c.state != State::Complete) continue;
    EXPECT_EQ(p.length, c.length);
    EXPECT_EQ(p.report.button, c.report.button);
    EXPECT_EQ(p.report.motion, c.report.motion);
    EXPECT_EQ(p.report.wheel, c.report.wheel);
    EXPECT_EQ(p.report.release, c.report.release);
    EXPECT_EQ(p.report.column, c.report.column);
    EXPECT_EQ(p.report.line, c.report.line);
  }
}

}  // namespace
}  // namespace rl::host
