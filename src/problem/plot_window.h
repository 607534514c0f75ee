// The part of the s-plane a plot pass shows, with the axes' major steps and
// the decimals of their labels.
#pragma once

#include <cstdint>

namespace rl::problem {

struct PlotWindow {
  float xMin = 0, xMax = 0, xStep = 0;
  float yMin = 0, yMax = 0, yStep = 0;
  std::int16_t xDecimals = 0, yDecimals = 0;
};

// True for a point inside the window, edges included.
inline bool contains(const PlotWindow& w, float x, float y) {
  return x >= w.xMin && x <= w.xMax && y >= w.yMin && y <= w.yMax;
}

}  // namespace rl::problem
