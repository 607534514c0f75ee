// The plot frame's check messages, written as records on the console
// through the text I/O layer like every other line of the dialogue.
#pragma once

#include "plot/frame_reporter.h"

namespace rl::textio {
class TextIO;
}

namespace rl::dialogue {

class ConsoleFrameReporter : public plot::FrameReporter {
 public:
  explicit ConsoleFrameReporter(textio::TextIO& io) : io_(io) {}
  void text(std::string_view text) override;
  void textI5(std::string_view text, std::int16_t value) override;
  void textI4(std::string_view text, std::int16_t value) override;
  void textE14_6(std::string_view text, float value) override;

 private:
  textio::TextIO& io_;
};

}  // namespace rl::dialogue
