// Base64 read back, for the tests of the terminal image protocols; written
// from the alphabet alone so it shares nothing with the encoder it checks.
#pragma once

#include <string>
#include <string_view>

namespace rl::testing {

// The bytes of `text`; stops at the first "=" or at a character outside the
// alphabet.
inline std::string base64Decode(std::string_view text) {
  const std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t v = alphabet.find(c);
    if (v == std::string_view::npos) break;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

}  // namespace rl::testing
