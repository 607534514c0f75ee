/*
 * Cuts a PNG's base64 text into kitty graphics escape sequences, 4096 bytes at a time, and returns
 * them as one string ready to send.
 */
#include "terminal/kitty_graphics.h"

#include <algorithm>

#include "terminal/base64.h"

namespace rl::host {

std::string encodeKittyImage(std::string_view png, int columns, int lines, int id) {
  constexpr std::size_t kChunk = 4096;
  const std::string data = base64Encode(png);
  std::string out;
  std::size_t at = 0;
  // Runs at least once, so empty data still gives one sequence with m=0.
  do {
    const std::size_t n = std::min(kChunk, data.size() - at);
    const bool more = at + n < data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ",p=" + std::to_string(id) +
             ",c=" + std::to_string(columns) +
             ",r=" + std::to_string(lines) + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, n);
    out += "\x1b\\";
    at += n;
  } while (at < data.size());
  return out;
}

}  // namespace rl::host
