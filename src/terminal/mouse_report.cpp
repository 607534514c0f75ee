#include "terminal/mouse_report.h"

#include <array>

namespace rl::host {
namespace {

constexpr std::string_view kIntroducer = "\x1b[<";
constexpr std::size_t kLongest = 24;  // ESC [ < then three numbers of up to 6 digits
constexpr long kLargest = 99999;

}  // namespace

MouseParse parseMouseReport(std::string_view s) {
  MouseParse p;
  // Only the whole introducer makes a report: ESC and ESC [ alone stay the
  // key decoder's, which waits for the rest of a sequence itself.
  if (s.substr(0, kIntroducer.size()) != kIntroducer) return p;
  std::array<long, 3> numbers{};
  std::size_t field = 0;
  bool digits = false;
  for (std::size_t i = kIntroducer.size(); i < s.size(); ++i) {
    if (i >= kLongest) return p;
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (numbers[field] > kLargest) return p;  // no terminal is that wide
      numbers[field] = numbers[field] * 10 + (c - '0');
      digits = true;
    } else if (c == ';' && digits && field < 2) {
      ++field;
      digits = false;
    } else if ((c == 'M' || c == 'm') && digits && field == 2) {
      p.state = MouseParse::State::Complete;
      p.length = i + 1;
      const long b = numbers[0];
      p.report = {static_cast<int>(b & 3),
                  (b & 32) != 0,
                  (b & 64) != 0,
                  c == 'm',
                  static_cast<int>(numbers[1]),
                  static_cast<int>(numbers[2])};
      return p;
    } else {
      return p;
    }
  }
  p.state = MouseParse::State::Incomplete;
  return p;
}

}  // namespace rl::host
