// A PNG shown through the inline-image protocol (OSC 1337 File, as iTerm2
// and WezTerm take it): drawn at the cursor over `columns` x `lines` cells,
// stretched to fill them exactly (the caller has sized the picture to
// them), the data base64 after the colon, the string ended by BEL.
#pragma once

#include <string>
#include <string_view>

namespace rl::host {

std::string encodeInlineImage(std::string_view png, int columns, int lines);

}  // namespace rl::host
