// Where the plot frame's check messages go: one call is one console record.
#pragma once

#include <cstdint>
#include <string_view>

namespace rl::plot {

class FrameReporter {
 public:
  virtual ~FrameReporter() = default;
  // The text alone.
  virtual void text(std::string_view text) = 0;
  // The text, then the value as I5.
  virtual void textI5(std::string_view text, std::int16_t value) = 0;
  // The text, then the value as I4.
  virtual void textI4(std::string_view text, std::int16_t value) = 0;
  // The text, then the value as E14.6.
  virtual void textE14_6(std::string_view text, float value) = 0;
};

}  // namespace rl::plot
