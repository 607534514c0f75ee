#include "seams/line_keyboard.h"

#include <optional>
#include <string>

namespace rl::seams {

Key LineKeyboard::readKey() {
  // Only the first character counts, so no more of a line is kept: a key
  // line of any length costs no memory.
  std::optional<std::string> line = input_.readLineUpTo(0);
  if (!line || line->empty()) return kEnterKey;
  return {1, static_cast<unsigned char>((*line)[0])};
}

}  // namespace rl::seams
