// The emulated screen's picture as a window's texture takes it: one ARGB
// word a pixel (opaque, 8 bits a channel), row by row from the top, each
// colour index looked up in the screen's palette of the moment.
#pragma once

#include <cstdint>
#include <vector>

#include "adapter/display_adapter.h"

namespace rl::host {

// Fills `frame` with the screen's width() x height() pixels. The vector is
// the caller's, kept from frame to frame, so a redraw allocates nothing.
void argbFrameOf(const adapter::DisplayAdapter& screen, std::vector<std::uint32_t>& frame);

}  // namespace rl::host
