// What a live view asks about the plot it shows when the person points at
// it: the world coordinates under the pointer and the pick of the locus
// nearest to it. Positions are in pixels of the emulated screen (x to the
// right, y downward from the top row, fractions allowed); whoever answers
// knows the plot's frame and locus, the presenter only the picture.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adapter/display_adapter.h"

namespace rl::host {

struct PointerPick {
  double x = 0.0;  // the picked point
  double y = 0.0;
  std::vector<std::pair<double, double>> poles;  // every closed-loop pole of its gain
  std::vector<std::string> lines;                // the box's read-out, plain ASCII
  std::string summary;                           // the read-out on one line (UTF-8)
  // The numbers the read-out shows, in the s-plane: the gain, the picked
  // closed-loop pole (imaginary part >= 0), its damping ratio and natural
  // frequency.
  double gain = 0.0;
  std::complex<double> pole;
  double damping = 0.0;
  double naturalFrequency = 0.0;
  // The picked gain's step response drawn on a screen of its own, for a
  // view beside the plot; valid until the next pick. May be null.
  const adapter::DisplayAdapter* step = nullptr;
};

class PointerReader {
 public:
  virtual ~PointerReader() = default;
  // "σ + jω = ..." under the point; empty while no plot is framed.
  virtual std::string coordinates(double x, double y) const = 0;
  // The pick within `reach` screen pixels of the point, or the sketching
  // rules' point (a crossing, a breakaway) within `snap` of it; none when no
  // branch is that near or no plot is framed.
  virtual std::optional<PointerPick> pick(double x, double y, double reach, double snap) const = 0;
};

}  // namespace rl::host
