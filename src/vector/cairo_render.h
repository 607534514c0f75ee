// A picture drawn through cairo: as a PDF document (its text as text, in an
// embedded monospace font, so that it can be searched and copied), as a PNG
// file, or as pixels in memory for a comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vector/picture.h"

namespace rl::vector {

// A picture unit is half a point on a PDF page: the 1280 x 960 picture is a
// 640 x 480-point page (8.9 x 6.7 inches), its 18-unit titles 9-point text.
inline constexpr double kPdfPointsPerUnit = 0.5;

// "" when cairo is there to draw with (it is loaded on first use, see
// cairo_library.h), else why not.
std::string cairoMissing() noexcept;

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
