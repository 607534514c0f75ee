// The PNG inside what a program sent a terminal: the data of the kitty
// graphics commands, joined, or of one inline-image string, decoded.
#pragma once

#include <string>
#include <vector>

#include "support/base64_decode.h"

namespace rl::testing {

// One kitty graphics command: ESC _ G control ; data ESC \.
struct KittyCommand {
  std::string control;
  std::string data;
};

// Every whole kitty command in `bytes`, in order.
inline std::vector<KittyCommand> kittyCommands(const std::string& bytes) {
  std::vector<KittyCommand> out;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    const std::size_t end = bytes.find("\x1b\\", at + 3);
    if (end == std::string::npos) break;
    const std::string body = bytes.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string::npos) continue;
    out.push_back({body.substr(0, semicolon), body.substr(semicolon + 1)});
  }
  return out;
}

// `bytes` from the first kitty command (kitty) or from the inline-image
// string's start (otherwise) on.
inline std::string carriedPng(const std::string& bytes, bool kitty) {
  std::string data;
  if (kitty) {
    for (const KittyCommand& c : kittyCommands(bytes)) data += c.data;
  } else {
    const std::size_t colon = bytes.find(':');
    data = bytes.substr(colon + 1, bytes.find('\x07', colon) - colon - 1);
  }
  return base64Decode(data);
}

}  // namespace rl::testing
