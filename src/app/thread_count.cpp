/*
 * Takes the thread count from the setting when the whole string is a number in range, and
 * otherwise falls back on the clamped processor count.
 */
#include "app/thread_count.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace rl::app {

ThreadCount threadCount(const char* setting, unsigned usable) {
  // An unknown count of 0 becomes 1, and 1000 becomes 256.
  const int machine = static_cast<int>(std::clamp(usable, 1u, static_cast<unsigned>(kMaxThreads)));
  if (setting == nullptr) return {machine, ""};
  const std::string_view text(setting);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover text refuses the setting: "8x" parses as 8 but stops early.
  if (error == std::errc() && end == text.data() + text.size() && value >= 1 &&
      value <= kMaxThreads)
    return {value, ""};
  return {machine, "RL_THREADS=" + std::string(text) + " is not a whole number from 1 to " +
                       std::to_string(kMaxThreads) + "; using " + std::to_string(machine) +
                       " threads"};
}

}  // namespace rl::app
