// Which kind of picture the terminal is given: full-resolution images
// through the kitty graphics protocol, the inline-image protocol or sixel,
// or half-block characters, which every terminal with 24-bit colour shows.
#pragma once

#include <optional>
#include <string_view>

#include "terminal/terminal_query.h"

namespace rl::host {

enum class TerminalPicture { Auto, Kitty, Inline, Sixel, HalfBlocks };

// "auto", "kitty", "inline", "sixel" or "blocks"; nullopt for anything else.
std::optional<TerminalPicture> terminalPictureNamed(std::string_view name);
// "auto", "kitty", "inline", "sixel" or "half-blocks".
std::string_view terminalPictureName(TerminalPicture picture);

// The smallest sixel graphic worth showing; a terminal whose largest is
// smaller gets half-blocks.
inline constexpr int kSmallestSixelWidth = 64;
inline constexpr int kSmallestSixelHeight = 48;

// `forced` unless it is Auto; otherwise the best the answers allow, in the
// order kitty, inline images, sixel, half-blocks.
TerminalPicture choosePicture(TerminalPicture forced, const TerminalAnswers& answers);

}  // namespace rl::host
