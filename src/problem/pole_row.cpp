#include "problem/pole_row.h"

#include <cmath>

#include "numerics/measures.h"
#include "numerics/polynomial.h"
#include "sketch/sketch_rules.h"

namespace rl::problem {
namespace {

// Modulus formed in double and rounded once, so a root the finder did not
// find (1.0E38 in both parts) still lists a finite magnitude.
float magnitude(float re, float im) {
  const double r = re;
  const double i = im;
  return static_cast<float>(std::sqrt(r * r + i * i));
}

}  // namespace

PolarForm polarFormOf(float re, float im) {
  return {magnitude(re, im), numerics::angleInDegrees(re, im)};
}

PoleRow poleRowOf(float re, float im) {
  const PolarForm polar = polarFormOf(re, im);
  const sketch::DampingFrequency df = sketch::dampingOf(re, im);
  return {re,
          im,
          polar.magnitude,
          polar.angleDeg,
          static_cast<float>(df.zeta),
          static_cast<float>(df.omegaN),
          !(re == numerics::kRootNotFound && im == numerics::kRootNotFound)};
}

}  // namespace rl::problem
