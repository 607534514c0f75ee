/*
 * Writes a palette picture as one sixel string, band by band. encodeSixel finds which colours a
 * band holds, and for each of them bandRow builds the band's sixels, which appendRun shortens.
 */
#include "terminal/sixel_encoder.h"

#include <array>

namespace rl::host {
namespace {

// Adding 127 rounds to the nearest percent: 2 gives 327 / 255 = 1, while 1 gives 0.
int percent(std::uint8_t v) {
  return (v * 100 + 127) / 255;
}

void appendRun(std::string& out, char sixel, int count) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// The sixels of colour `colour` in the band starting at pixel row `top`.
std::string bandRow(const Picture& picture, int top, std::uint8_t colour) {
  std::string sixels(static_cast<std::size_t>(picture.width), '?');
  std::size_t used = 0;
  for (int x = 0; x < picture.width; ++x) {
    int bits = 0;
    for (int r = 0; r < 6 && top + r < picture.height; ++r)
      if (picture.at(x, top + r) == colour) bits |= 1 << r;
    // Bit 0 is the band's top row, so matches in rows 0 and 2 give 5 and the character 'D'; no
    // match gives '?'.
    sixels[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
    if (bits != 0) used = static_cast<std::size_t>(x) + 1;
  }
  sixels.resize(used);
  std::string out;
  std::size_t i = 0;
  while (i < sixels.size()) {
    std::size_t j = i;
    while (j < sixels.size() && sixels[j] == sixels[i]) ++j;
    appendRun(out, sixels[i], static_cast<int>(j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::string encodeSixel(const Picture& picture, std::span<const adapter::Rgb> palette) {
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(picture.width) + ";" + std::to_string(picture.height);
  for (std::size_t i = 0; i < palette.size(); ++i)
    out += "#" + std::to_string(i) + ";2;" + std::to_string(percent(palette[i].r)) + ";" +
           std::to_string(percent(palette[i].g)) + ";" + std::to_string(percent(palette[i].b));
  for (int top = 0; top < picture.height; top += 6) {
    std::array<bool, 256> present{};
    for (int y = top; y < top + 6 && y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) present[picture.at(x, y)] = true;
    bool first = true;
    for (std::size_t c = 0; c < present.size(); ++c) {
      if (!present[c]) continue;
      // '$' returns to the band's left edge, so the next colour is laid over the same six rows.
      if (!first) out += '$';
      first = false;
      out += "#" + std::to_string(c);
      out += bandRow(picture, top, static_cast<std::uint8_t>(c));
    }
    // No '-' after the last band, as it would start one more.
    if (top + 6 < picture.height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace rl::host
