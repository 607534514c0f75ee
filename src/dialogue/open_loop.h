// What the open-loop report finds once per problem and every plot pass of
// the problem then receives: GH's zeros and poles, their extent, and the
// sketching rules when they are asked for.
#pragma once

#include <optional>

#include "design/root_locus_design.h"
#include "dialogue/root_finder_call.h"
#include "sketch/sketch_rules.h"

namespace rl::dialogue {

// GH's zeros and poles as the root finder gives them, untidied: the plot
// marks them so.
struct OpenLoopRoots {
  Roots zeros, poles;
};
OpenLoopRoots rootsOfOpenLoop(const Polynomial& ghNum, const Polynomial& ghDen);

// The extent of the zeros and poles that the plot scales come from.
struct PlotExtent {
  float lowestReal = 0, highestReal = 0, highestImag = 0;
};

struct OpenLoopReport {
  OpenLoopRoots roots;
  PlotExtent extent;
  sketch::SketchRules rules;  // computed only with --sketch
  std::optional<design::DesignReport> design = std::nullopt;  // --design
};

}  // namespace rl::dialogue
