/*
 * Wraps a PNG in one escape string; the size field counts its raw bytes, not the longer base64
 * text.
 */
#include "terminal/inline_image.h"

#include "terminal/base64.h"

namespace rl::host {

std::string encodeInlineImage(std::string_view png, int columns, int lines) {
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(columns) + ";height=" + std::to_string(lines) +
         ";preserveAspectRatio=0:" + base64Encode(png) + "\x07";
}

}  // namespace rl::host
