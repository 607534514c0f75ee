// A picture of colour indices as one DEC sixel image: the device control
// string ESC P 0;1;0 q, raster attributes "1;1;width;height (square pixels),
// the palette as #i;2;r;g;b (percent), then one band per six pixel rows:
// for each colour used in the band, "#i" and its sixels (run-length coded
// as !n when a sixel repeats four times or more, trailing empty sixels
// left out), colours separated by "$", bands by "-", and the string
// terminator ESC \ at the end.
#pragma once

#include <span>
#include <string>

#include "adapter/display_adapter.h"
#include "terminal/halfblock_renderer.h"

namespace rl::host {

std::string encodeSixel(const Picture& picture, std::span<const adapter::Rgb> palette);

}  // namespace rl::host
