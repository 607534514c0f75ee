// Open loops made up without a dialogue, for tests of what is made from one.
#pragma once

#include "problem/open_loop.h"
#include "support/polynomial_setup.h"

namespace rl::testing {

// G = (2 - s)/(s (s + 3)), unity feedback: poles 0 and -3, a zero at +2 in
// the right half plane; its roots as the finder gives them and the extent
// the plot scales come from.
inline problem::OpenLoop rightHalfPlaneZeroLoop() {
  problem::OpenLoop gh;
  gh.num = poly({-1.0f, 2.0f});
  gh.den = poly({1.0f, 3.0f, 0.0f});
  gh.roots = problem::rootsOfOpenLoop(gh.num, gh.den);
  gh.extent = {-3.0f, 2.0f, 1.5f};
  return gh;
}

}  // namespace rl::testing
