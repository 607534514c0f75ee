// The PNG inside what a program sent a terminal: the data of the kitty
// graphics commands, joined, or of one inline-image string, decoded.
#pragma once

#include <regex>
#include <string>

#include "support/base64_decode.h"

namespace rl::testing {

// `bytes` from the first kitty command (kitty) or from the inline-image
// string's start (otherwise) on.
inline std::string carriedPng(const std::string& bytes, bool kitty) {
  std::string data;
  if (kitty) {
    static const std::regex chunk("\x1b_G[^;]*;([^\x1b]*)\x1b\\\\");
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), chunk), end; it != end; ++it)
      data += (*it)[1].str();
  } else {
    const std::size_t colon = bytes.find(':');
    data = bytes.substr(colon + 1, bytes.find('\x07', colon) - colon - 1);
  }
  return base64Decode(data);
}

}  // namespace rl::testing
