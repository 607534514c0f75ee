/*
 * Maps picture kinds to and from their names and settles which kind a terminal gets from its
 * answers.
 */
#include "terminal/terminal_picture.h"

namespace rl::host {

std::optional<TerminalPicture> terminalPictureNamed(std::string_view name) {
  if (name == "auto") return TerminalPicture::Auto;
  if (name == "kitty") return TerminalPicture::Kitty;
  if (name == "inline") return TerminalPicture::Inline;
  if (name == "sixel") return TerminalPicture::Sixel;
  if (name == "blocks") return TerminalPicture::HalfBlocks;
  return std::nullopt;
}

// Not the inverse of terminalPictureNamed for HalfBlocks: this gives "half-blocks", while that one
// accepts only "blocks".
std::string_view terminalPictureName(TerminalPicture picture) {
  switch (picture) {
    case TerminalPicture::Kitty:
      return "kitty";
    case TerminalPicture::Inline:
      return "inline";
    case TerminalPicture::Sixel:
      return "sixel";
    case TerminalPicture::HalfBlocks:
      return "half-blocks";
    case TerminalPicture::Auto:
      break;
  }
  return "auto";
}

TerminalPicture choosePicture(TerminalPicture forced, const TerminalAnswers& answers) {
  if (forced != TerminalPicture::Auto) return forced;
  if (answers.kitty) return TerminalPicture::Kitty;
  if (answers.inlineImages) return TerminalPicture::Inline;
  // A width of 0 or less leaves the size out of the decision, so sixel stays possible; 60x400 is
  // too small, as 60 is below 64.
  const bool graphicTooSmall =
      answers.graphicWidth > 0 &&
      (answers.graphicWidth < kSmallestSixelWidth || answers.graphicHeight < kSmallestSixelHeight);
  if (answers.sixel && !graphicTooSmall) return TerminalPicture::Sixel;
  return TerminalPicture::HalfBlocks;
}

}  // namespace rl::host
