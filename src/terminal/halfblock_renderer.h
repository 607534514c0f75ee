// The graphics screen as a small picture for a text terminal: resampling of
// the screen's colour indices to any size, and the escape output that shows
// a picture with upper-half-block characters in 24-bit colour (each text
// cell holds two picture pixels, one above the other).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "adapter/display_adapter.h"
#include "terminal/picture_fit.h"

namespace rl::host {

// Colour indices, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> index;
  std::uint8_t at(int x, int y) const {
    return index[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
  }
};

// `pixels` (width x height indices below 16) resampled to targetWidth x
// targetHeight. Each target pixel looks at the block of source pixels it
// covers (one pixel when stretching). Any colour other than 0 wins over the
// background, so a one-pixel line survives any shrinking; among several,
// the one most frequent in the block for how common it is on the whole
// screen wins (a marker on a grid line shows the marker). Ties go to the
// lower index. Sizes below 1 give an empty picture.
Picture resamplePicture(std::span<const std::uint8_t> pixels, int width, int height,
                        int targetWidth, int targetHeight);

// Where a half-block picture goes on a terminal of `columns` x `lines`: the
// largest 4:3 picture (two pixels per cell, one above the other, so pixels
// are about square), with an even height, above the bottom line (kept free
// so nothing ever scrolls), centred.
//
// However many cells the terminal claims, the picture has at most
// kLargestHalfBlockPixels: each of its cells takes up to about forty bytes
// of colour sequences and glyph, a quarter of what a pixel of an image
// takes at most.
inline constexpr long long kLargestHalfBlockPixels = kLargestPicturePixels / 4;
struct HalfBlockLayout {
  int pictureWidth = 0;   // = text columns used
  int pictureHeight = 0;  // pixels; text lines used = pictureHeight / 2
  int leftColumn = 0;     // 0-based
  int topLine = 0;        // 0-based
};
HalfBlockLayout halfBlockLayout(int columns, int lines);

// The escape output for text line `line` of `picture` (its pixel rows 2*line
// and 2*line + 1; a missing lower row shows index 0): cursor to the line's
// place, then one U+2580 per column with foreground = upper pixel and
// background = lower pixel, colour sequences only where a colour changes,
// attributes reset at the end.
std::string renderHalfBlockLine(const Picture& picture, std::span<const adapter::Rgb> palette,
                                int line, int screenLine, int screenColumn);

// True when text line `line` shows the same pixels in both pictures (which
// must have the same size).
bool sameHalfBlockLine(const Picture& a, const Picture& b, int line);

// A finer picture for the same cells: two dots across and four down per
// text cell, as a braille character holds. One-pixel lines (the grid, the
// locus) would fill half a cell as half-blocks and hide everything near
// them; as dots they stay one dot thin.
inline constexpr int kDotsAcross = 2;
inline constexpr int kDotsDown = 4;
inline constexpr int kAreaDots = kDotsAcross * kDotsDown;

// The lit colour with the most dots in `dots`, when it holds two lit
// colours or more (else 0): on a plot the grid, whose lines cross the whole
// picture, so it is drawn fainter than the locus and the markers. A lone
// colour is never faded.
std::uint8_t commonestLitColour(const Picture& dots);

// The escape output for text line `line` of a dot picture (kDotsAcross x
// kDotsDown dots per cell; missing dots show index 0): cursor to the line's
// place, then per cell
//  - no lit dot: the blank braille character (U+2800) on the background
//    (index 0), so that every cell of the picture is one of its glyphs;
//  - every dot lit (kAreaDots): an area, U+2580 with foreground = the upper
//    four dots' commonest colour and background = the lower four's;
//  - otherwise a line: the braille character (U+2800 + dot bits) of the
//    dots in the cell's lit colour rarest on the picture (the locus over
//    the grid it crosses) on the background; in `faint` that colour is
//    drawn two thirds of the way from the background.
// Colour sequences only where a colour changes, attributes reset at the end.
std::string renderDotLine(const Picture& dots, std::span<const adapter::Rgb> palette,
                          std::uint8_t faint, int line, int screenLine, int screenColumn);

// True when text line `line` shows the same dots in both pictures (which
// must have the same size).
bool sameDotLine(const Picture& a, const Picture& b, int line);

}  // namespace rl::host
