#include "numerics/measures.h"

#include <cmath>
#include <cstddef>

namespace rl::numerics {
namespace {

constexpr float kAxis = 1.0e-10f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kNegligible = 1.0e-4f;

// Clears the negligible part of one root; false when the root lies at the
// origin within the threshold, which ends the pass. The modulus stays in
// double (its square overflows float for the not-found marker); the two
// quotients are rounded to float like any stored real.
bool tidyOne(float& re, float& im) {
  const float ar = std::fabs(re);
  const float ai = std::fabs(im);
  if (ar <= kNegligible && ai <= kNegligible) return false;
  const double dr = ar;
  const double di = ai;
  const double mod = std::sqrt(dr * dr + di * di);
  const auto qr = static_cast<float>(std::fabs(re / mod));
  const auto qi = static_cast<float>(std::fabs(im / mod));
  if (qr <= kNegligible) re = 0.0f;
  if (qi <= kNegligible) im = 0.0f;
  return true;
}

}  // namespace

float angleInDegrees(float re, float im) {
  if (std::fabs(re) < kAxis) {
    if (std::fabs(im) < kAxis) return 0.0f;
    return im > 0.0f ? 90.0f : 270.0f;
  }
  // The quotient, arctangent and conversion form one expression, carried in
  // double and rounded once.
  const double radians = std::atan(static_cast<double>(im) / static_cast<double>(re));
  float angle = static_cast<float>(radians * static_cast<double>(kDegreesPerRadian));
  if (re < 0.0f) angle = angle + 180.0f;
  return angle;
}

void tidyRoots(std::span<float> rr, std::span<float> ri, std::int16_t n) {
  if (n < 0) return;
  const auto count = static_cast<std::size_t>(n);
  if (rr.size() < count || ri.size() < count) return;
  for (std::size_t i = 0; i < count; ++i) {
    if (!tidyOne(rr[i], ri[i])) return;
  }
}

}  // namespace rl::numerics
