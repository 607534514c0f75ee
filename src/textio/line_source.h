// Where a read statement takes its lines from: the console, a device, a disk
// file, or (in tests and fuzzing) a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "textio/errors.h"

namespace rl::textio {

// The longest line a read takes from the console; a longer one fails the
// statement.
inline constexpr std::size_t kLongestTypedLine = 132;

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end, valid until the next call. Throws
  // IoError (EndOfFile, LineTooLong, ...) when there is none.
  virtual std::string_view nextLine() = 0;
};

// Serves the lines of a text split at LF (a CR before the LF is dropped);
// the end of the text is the end of file.
class StringLines : public LineSource {
 public:
  explicit StringLines(std::string_view text) : text_(text) {}
  std::string_view nextLine() override {
    if (done_) throw IoError{ErrorCode::EndOfFile, ""};
    auto nl = text_.find('\n');
    std::string_view line = text_.substr(0, nl);
    if (nl == std::string_view::npos) {
      done_ = true;
      if (line.empty() && !started_) throw IoError{ErrorCode::EndOfFile, ""};
    } else {
      text_.remove_prefix(nl + 1);
      if (text_.empty()) done_ = true;
    }
    started_ = true;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view text_;
  bool done_ = false;
  bool started_ = false;
};

}  // namespace rl::textio
