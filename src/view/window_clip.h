// Cutting lines to the plot window in world coordinates, before anything
// reaches the plotting layer.
#pragma once

namespace rl::view {

// Narrows [t0, t1] to the t where a + t d lies within [lo, hi]; false when
// no such t is left. With d = 0 the range is kept when a itself lies within.
bool clipToInterval(double a, double d, double lo, double hi, double& t0, double& t1);

}  // namespace rl::view
