// A picture drawn through cairo: as a PDF document (its text as text, in an
// embedded monospace font, so that it can be searched and copied), as a PNG
// file, or as pixels in memory for a comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vector/picture.h"

namespace rl::vector {

// The document's bytes; "" when cairo could not make it (out of memory, a
// picture of no size). Never throws.
std::string pdfDocument(const Picture& picture) noexcept;
// A PNG file of the picture at one pixel per picture unit; "" as above.
std::string pngImage(const Picture& picture) noexcept;

// The picture's pixels at one pixel per picture unit, three bytes (red,
// green, blue) each, row by row from the top.
struct Raster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};
Raster rasterOf(const Picture& picture) noexcept;

}  // namespace rl::vector
