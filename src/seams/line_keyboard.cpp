#include "seams/line_keyboard.h"

#include <optional>
#include <string>

namespace rl::seams {

void LineKeyboard::readKey(std::int16_t& kind, std::int16_t& code) {
  // Only the first character counts, so no more of a line is kept: a key
  // line of any length costs no memory.
  std::optional<std::string> line = input_.readLineUpTo(0);
  kind = 1;
  code = 13;
  if (line && !line->empty()) code = static_cast<unsigned char>((*line)[0]);
}

}  // namespace rl::seams
