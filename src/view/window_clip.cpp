/*
 * Narrows [t0, t1] to where a + t * d lies within lo and hi; callers chain it over both axes.
 */
#include "view/window_clip.h"

#include <algorithm>
#include <utility>

namespace rl::view {

bool clipToInterval(double a, double d, double lo, double hi, double& t0, double& t1) {
  if (d == 0.0) return a >= lo && a <= hi;
  double u = (lo - a) / d;
  double v = (hi - a) / d;
  if (u > v) std::swap(u, v);
  t0 = std::max(t0, u);
  t1 = std::min(t1, v);
  return t0 <= t1;
}

}  // namespace rl::view
