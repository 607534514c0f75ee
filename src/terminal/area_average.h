// Shrinking the screen for a terminal picture without losing its thin
// lines and glyph strokes: area averaging. Each picture pixel is the mean
// colour of the part of the screen it covers, every screen pixel weighted
// by how much of it lies inside. A one-pixel grid line or stroke of a digit
// at 0.8 of its size stays a line of 80 % of its colour, where nearest
// neighbour drops whole columns (so "0" reads as "8" and "-1.0" as "-1.3")
// and "any colour wins" thickens every stroke. Growing a picture keeps to a
// whole number of picture pixels per screen column (see fitPicture), so
// the columns stay sharp and alike.
//
// A sixel image takes indexed colours: the averaged picture is given a
// palette of the screen's own colours and its most used others
// (kMostSixelColours in all at most; xterm and mlterm have 1024 registers)
// and each other colour becomes the nearest of them, so a small marker
// whose shades are rare keeps its hue.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "adapter/display_adapter.h"
#include "terminal/halfblock_renderer.h"

namespace rl::host {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<adapter::Rgb> rgb;  // row by row
};

// The `width` x `height` screen of colour indices into `palette`, averaged
// down (or spread) to `targetWidth` x `targetHeight`. Empty when a size is
// below 1 or the pixels are too few.
RgbPicture areaAverage(std::span<const std::uint8_t> pixels, int width, int height,
                       std::span<const adapter::Rgb> palette, int targetWidth, int targetHeight);

inline constexpr std::size_t kMostSixelColours = 64;

struct IndexedPicture {
  Picture picture;                     // indices into `palette`
  std::vector<adapter::Rgb> palette;  // kMostSixelColours entries at most
};

// The picture in indexed colour, for sixel; the colours of `keep` (the
// screen's palette) are always in the palette.
IndexedPicture indexedColours(const RgbPicture& picture, std::span<const adapter::Rgb> keep = {});

}  // namespace rl::host
