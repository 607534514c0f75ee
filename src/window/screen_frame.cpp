#include "window/screen_frame.h"

#include <array>

namespace rl::host {

void argbFrameOf(const adapter::DisplayAdapter& screen, std::vector<std::uint32_t>& frame) {
  // A pixel keeps only its low four bits: sixteen palette entries at most.
  std::array<std::uint32_t, 16> argb{};
  const auto palette = screen.rgbPalette();
  for (std::size_t i = 0; i < palette.size() && i < argb.size(); ++i)
    argb[i] = 0xff000000u | (std::uint32_t{palette[i].r} << 16) |
              (std::uint32_t{palette[i].g} << 8) | palette[i].b;
  const auto pixels = screen.pixels();
  frame.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) frame[i] = argb[pixels[i] & 15];
}

}  // namespace rl::host
