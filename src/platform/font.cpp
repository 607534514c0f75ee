// Placeholder glyphs (a hollow box for every printable character) until the
// real font is drawn.
#include "platform/font.h"

#include <array>

namespace rl::platform {
namespace {
constexpr std::array<std::uint8_t, 8> kBlank8{};
constexpr std::array<std::uint8_t, 14> kBlank14{};
constexpr std::array<std::uint8_t, 8> kBox8{0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
constexpr std::array<std::uint8_t, 14> kBox14{0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42,
                                              0x42, 0x42, 0x42, 0x7E, 0x00, 0x00, 0x00};
// Space (32), DEL (127), control codes and everything from 128 up get the blank glyph; 33 is the
// first code with a box and 126 the last.
bool printable(unsigned char c) { return c > 32 && c < 127; }
}  // namespace

// The span points into a constant table of static lifetime, so callers may keep it.
std::span<const std::uint8_t, 8> glyph8x8(unsigned char c) {
  return printable(c) ? std::span<const std::uint8_t, 8>(kBox8) : std::span<const std::uint8_t, 8>(kBlank8);
}
std::span<const std::uint8_t, 14> glyph8x14(unsigned char c) {
  return printable(c) ? std::span<const std::uint8_t, 14>(kBox14)
                      : std::span<const std::uint8_t, 14>(kBlank14);
}

}  // namespace rl::platform
