// A picture as an SVG document: paths as polylines, marks as shapes, text as
// <text> elements in a monospace font, so that a browser can search and
// select the labels. Written directly rather than through cairo, whose SVG
// surface turns text into glyph outlines.
#pragma once

#include <string>

#include "vector/picture.h"

namespace rl::vector {

// The same picture gives the same bytes on every machine.
std::string svgDocument(const Picture& picture);

}  // namespace rl::vector
