// What one plot pass shows, as values in world coordinates rather than
// pixels: the window and its scales, the open-loop poles and zeros, every
// closed-loop pole swept so far, and what the options add (traced branches,
// asymptotes, break points and crossings, the damping grid), with the open
// loop's text and the gains swept. The dialogue fills it in as the pass
// goes; a picture back-end lays it out in a look of its own (the report
// style), free to choose its own window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rl::figure {

struct WorldPoint {
  double re = 0.0, im = 0.0;
};

// One axis of the screen's window: [min, max] in steps of `step`, labelled
// with `decimals` decimals.
struct AxisScale {
  float min = 0.0f, max = 0.0f, step = 1.0f;
  std::int16_t decimals = 0;
};

// An asymptote: the ray from the centroid on the real axis at angleDeg.
struct Asymptote {
  double centroid = 0.0;
  double angleDeg = 0.0;
};

struct PlotFigure {
  AxisScale x, y;
  std::vector<WorldPoint> poles, zeros;  // of the open loop G(s)H(s)
  std::vector<WorldPoint> closedLoop;    // every pole of every gain swept in the pass
  // The traced branches (--branches), whole, and the disc in which the
  // trace is fine enough to be drawn: branches bound for infinity run on
  // outside it.
  std::vector<std::vector<WorldPoint>> branches;
  WorldPoint traceCentre;
  double traceRadius = 0.0;
  // The sketching rules' marks (--sketch); break points and crossings are
  // also filled in with --branches alone, as points the picture must show.
  bool sketchMarks = false;
  std::vector<Asymptote> asymptotes;
  std::vector<WorldPoint> breakPoints, crossings;
  bool dampingGrid = false;  // --damping-grid
  // The design (--design): its target poles, and with --branches the traced
  // locus of the least-gain design's compensated loop.
  std::vector<WorldPoint> designTargets;
  std::vector<std::vector<WorldPoint>> designBranches;
  std::string openLoop;      // "G(s)H(s) = (s + 1) / (s^3 + 3 s^2 + 2 s)"
  float firstGain = 0.0f, lastGain = 0.0f;
  int gains = 0;  // swept in the pass so far
};

}  // namespace rl::figure
