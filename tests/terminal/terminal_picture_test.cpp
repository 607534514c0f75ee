/*
 * Checks how the picture protocol is chosen from a forced setting and the terminal's answers, and
 * how protocol names are read and written. Both parts are plain calls on values, so no terminal is
 * opened.
 */
#include "terminal/terminal_picture.h"

#include <gtest/gtest.h>

namespace rl::host {
namespace {

TEST(TerminalPicture, KittyBeforeInlineBeforeSixelBeforeHalfBlocksUnlessOneIsForced) {
  struct Case {
    const char* what;
    TerminalPicture forced;
    bool kitty, inlineImages, sixel;
    int graphicWidth, graphicHeight;
    TerminalPicture want;
  };
  using P = TerminalPicture;
  // With Auto, sixel needs a graphic of at least 64x48: 63 wide or 47 high falls back to
  // half-blocks. A forced choice wins even when the answers report no support for it, or report
  // something ranked higher.
  const Case cases[] = {
      {"all", P::Auto, true, true, true, 0, 0, P::Kitty},
      {"inline and sixel", P::Auto, false, true, true, 0, 0, P::Inline},
      {"sixel", P::Auto, false, false, true, 1000, 1000, P::Sixel},
      {"sixel, graphic too small", P::Auto, false, false, true, 63, 1000, P::HalfBlocks},
      {"sixel, graphic too low", P::Auto, false, false, true, 1000, 47, P::HalfBlocks},
      {"smallest graphic", P::Auto, false, false, true, 64, 48, P::Sixel},
      {"nothing", P::Auto, false, false, false, 0, 0, P::HalfBlocks},
      {"forced blocks", P::HalfBlocks, true, true, true, 0, 0, P::HalfBlocks},
      {"forced kitty", P::Kitty, false, false, false, 0, 0, P::Kitty},
      {"forced inline", P::Inline, true, false, false, 0, 0, P::Inline},
      {"forced sixel", P::Sixel, false, false, false, 0, 0, P::Sixel},
  };
  for (const Case& c : cases) {
    TerminalAnswers a;
    a.kitty = c.kitty;
    a.inlineImages = c.inlineImages;
    a.sixel = c.sixel;
    a.graphicWidth = c.graphicWidth;
    a.graphicHeight = c.graphicHeight;
    EXPECT_EQ(choosePicture(c.forced, a), c.want) << c.what;
  }
}

TEST(TerminalPicture, NamesGoBothWays) {
  for (const char* name : {"auto", "kitty", "inline", "sixel"})
    EXPECT_EQ(terminalPictureName(*terminalPictureNamed(name)), name);
  // Half-blocks are left out of the round trip above: they are read as "blocks" but written as
  // "half-blocks", which is itself refused as input.
  EXPECT_EQ(terminalPictureNamed("blocks"), TerminalPicture::HalfBlocks);
  EXPECT_EQ(terminalPictureName(TerminalPicture::HalfBlocks), "half-blocks");
  // Matching is exact, so a capital letter or a trailing space gives no value.
  for (const char* bad : {"", "Kitty", "half-blocks", "sixel "})
    EXPECT_FALSE(terminalPictureNamed(bad).has_value()) << bad;
}

}  // namespace
}  // namespace rl::host
