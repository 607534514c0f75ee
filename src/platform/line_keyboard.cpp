/*
 * Reads one line per key and reports its first byte, or 13 when the line is empty or absent.
 */
#include "platform/line_keyboard.h"

#include <optional>
#include <string>

namespace rl::platform {

void LineKeyboard::readkey(std::int16_t& kind, std::int16_t& code) {
  std::optional<std::string> line = input_.readLine();
  kind = 1;
  code = 13;
  if (line && !line->empty()) code = static_cast<unsigned char>((*line)[0]);
}

}  // namespace rl::platform
