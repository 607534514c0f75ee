// The plot frame a root-locus pass sets up on the 640x350 screen, over any
// world window, for tests and benchmarks that draw without the dialogue.
#pragma once

#include "plot/plot_layer.h"

namespace rl::testing {

inline plot::FrameRequest egaFrame(float xMin, float xMax, float yMin, float yMax,
                                   float xOrigin = 0.0f) {
  return {.leftColumn = 40,
          .rightColumn = 600,
          .bottomRow = 20,
          .topRow = 340,
          .xMin = xMin,
          .xMax = xMax,
          .yMin = yMin,
          .yMax = yMax,
          .xOrigin = xOrigin};
}

}  // namespace rl::testing
