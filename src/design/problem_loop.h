// The loop of a problem as the design works on it: G and H with their
// single-precision coefficients widened to double; and back, a compensated
// polynomial rounded to single precision as a problem file holds it.
#pragma once

#include <optional>

#include "design/root_locus_design.h"
#include "problem/problem.h"

namespace rl::design {

Loop loopOf(const problem::Problem& p);

// The coefficients rounded to single precision; none when they are more than
// the slots hold or not all finite.
std::optional<problem::Polynomial> narrowed(const Coefficients& c);

}  // namespace rl::design
