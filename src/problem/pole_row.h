// One closed-loop pole as the listing, the CSV file and the recorder show
// it: tidied, in single precision, in rectangular and polar form, with its
// damping ratio and natural frequency.
#pragma once

#include "problem/roots.h"

namespace rl::problem {

struct PoleRow {
  float re = 0.0f;
  float im = 0.0f;
  float magnitude = 0.0f;
  float angleDeg = 0.0f;
  float damping = 0.0f;
  float naturalFrequency = 0.0f;
  // False for a root the finder did not find (1.0E38 in both parts), which
  // the listing shows as it is and a CSV row leaves without numbers.
  bool found = true;
};

// The row of one pole already tidied.
PoleRow poleRowOf(float re, float im);

// Only the polar form of the row, for the listing without the damping
// columns: a long listed sweep spends a measurable part of its time on the
// damping it would not show.
struct PolarForm {
  float magnitude = 0.0f;
  float angleDeg = 0.0f;
};
PolarForm polarFormOf(float re, float im);

// The row of pole i of roots already tidied.
inline PoleRow poleRowOf(const Roots& tidiedPoles, int i) {
  return poleRowOf(tidiedPoles.re[static_cast<std::size_t>(i)],
                   tidiedPoles.im[static_cast<std::size_t>(i)]);
}

}  // namespace rl::problem
