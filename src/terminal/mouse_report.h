// The terminal's mouse reports in the SGR form, ESC [ < b ; x ; y M (a
// press or a motion) or ... m (a release): b holds the button in its low
// two bits, 32 for a motion with a button held, 64 for the wheel; x and y
// count the text cell from 1 at the top left. They arrive mixed with the
// typed keys and are taken out before the keys are decoded.
#pragma once

#include <cstddef>
#include <string_view>

namespace rl::host {

struct MouseReport {
  int button = 0;  // 0 left, 1 middle, 2 right, 3 none
  bool motion = false;
  bool wheel = false;
  bool release = false;
  int column = 1;  // text cell, from 1
  int line = 1;
};

struct MouseParse {
  enum class State { NotMouse, Incomplete, Complete } state = State::NotMouse;
  std::size_t length = 0;  // bytes of the report, when complete
  MouseReport report;
};

// Looks for a report at the front of `pending`; Incomplete once ESC [ < has
// come and the report has not ended yet. A report longer than any a
// terminal sends, or holding a byte no report holds, is not one (the key
// decoder then deals with the bytes as it does with any unknown sequence).
MouseParse parseMouseReport(std::string_view pending);

// Hears the reports that the key wait takes out of the input.
class MouseListener {
 public:
  virtual ~MouseListener() = default;
  virtual void mouse(const MouseReport& report) = 0;
};

}  // namespace rl::host
