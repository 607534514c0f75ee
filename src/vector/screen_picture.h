// The screen style of a picture: what the plotting layer drew on the
// emulated screen, as the drawing description recorded it (draw/recording.h),
// on a page of the PNG snapshot's
// size, in the screen's colours and layout. Lines become paths through the
// centres of their end pixels, a run of characters side by side in one
// colour becomes one text in a monospace font filling their cells, a plus
// marker a plus, a dot a pixel-sized box.
#pragma once

#include <span>

#include "draw/recording.h"
#include "vector/picture.h"

namespace rl::vector {

// palette: the colour each colour number shows (number 0 the background);
// numbers beyond it wrap around.
// Of the items, the last picture (from its draw::Picture on) is drawn.
Picture screenPicture(std::span<const draw::Item> items, std::span<const Rgb> palette,
                      double width = 1280.0, double height = 960.0);

}  // namespace rl::vector
