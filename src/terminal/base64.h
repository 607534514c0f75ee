// Base64 (the standard alphabet, with "=" padding), as the terminal image
// protocols carry their PNG data.
#pragma once

#include <string>
#include <string_view>

namespace rl::host {

std::string base64Encode(std::string_view bytes);

}  // namespace rl::host
