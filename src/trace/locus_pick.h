#pragma once

// Reading the traced locus at a point the person points at: the nearest
// point of any branch, as seen on the screen, its gain, every closed-loop
// pole of that gain and the second-order measures of the dominant pair.

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "trace/locus_trace.h"

namespace rl::trace {

// World to screen as an affine map per axis, in screen pixels of any kind
// (x to the right, y downward): screen = world * scale + offset.
struct ScreenMap {
  double xScale = 1.0;
  double xOffset = 0.0;
  double yScale = -1.0;
  double yOffset = 0.0;
  double screenX(double x) const { return x * xScale + xOffset; }
  double screenY(double y) const { return y * yScale + yOffset; }
  double worldX(double sx) const { return (sx - xOffset) / xScale; }
  double worldY(double sy) const { return (sy - yOffset) / yScale; }
};

struct DominantPair {
  double overshootPercent = 0.0;  // 100 exp(-pi zeta / sqrt(1 - zeta^2))
  double settlingTime = 0.0;      // 2 % band: 4 / (zeta wn)
};

struct LocusPick {
  double gain = 0.0;
  std::complex<double> s;  // the picked pole, imaginary part >= 0 shown as the pair
  double zeta = 0.0;
  double wn = 0.0;
  std::vector<std::complex<double>> poles;  // every closed-loop pole of the gain
  std::optional<DominantPair> dominant;
};

// How near the pointer must be, in screen pixels: `reach` for any point of
// a branch; `snap` for the sketching rules' gains (breakaway, imaginary-axis
// crossing), which win over a nearer ordinary point within that distance so
// that those exact gains can be picked by hand.
struct PickReach {
  double reach = 8.0;
  double snap = 3.0;
};

// The pick at screen point (sx, sy); none when no branch passes within
// reach or the trace has no branches.
std::optional<LocusPick> pickLocus(const Trace& t, const ScreenMap& map, double sx, double sy,
                                   const PickReach& reach = {});

// The readout of the locus at a gain and a pole on it (exposed for tests).
LocusPick readLocusAt(const Trace& t, double gain, std::complex<double> s);

// The read-out in plain ASCII, one line each: the gain and the pole with four
// significant digits, its damping and natural frequency, the dominant pair's
// overshoot and settling time marked as estimates (or "no dominant pair"),
// then every closed-loop pole of the gain, a pair once; for a box drawn in
// the screen font.
std::vector<std::string> readoutLines(const LocusPick& pick);
// The same on one line with the usual symbols (UTF-8), the poles last, for a
// terminal's status line (cut to its width) and a window title.
std::string readoutLine(const LocusPick& pick);
// The pieces of those read-outs, for one that puts other figures in place
// of the dominant pair's estimates: the point (the first three lines, the
// start of the line) and the poles of the gain (the last lines, the end of
// the line, "" or "  poles ...").
std::vector<std::string> pointReadoutLines(const LocusPick& pick);
std::string pointReadoutLine(const LocusPick& pick);
std::vector<std::string> poleReadoutLines(const LocusPick& pick);
std::string poleReadoutLine(const LocusPick& pick);
// A point of the plane as "σ + jω = -0.333 + 0.577j" (UTF-8).
std::string pointText(std::complex<double> s);

}  // namespace rl::trace
