// Asymptotes, departure and arrival angles, and the damping of a pole.

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "sketch/sketch_parts.h"

namespace rl::sketch {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Roots closer than this (relative to max(1, |root|)) are the same root.
constexpr double kSameRoot = 1e-9;

bool sameRoot(std::complex<double> a, std::complex<double> b) {
  return std::abs(a - b) <= kSameRoot * std::max(1.0, std::abs(a));
}

// The q branch angles at a root where q times the branch angle is total.
std::vector<double> splitAngle(double totalDeg, int q) {
  std::vector<double> angles;
  const double total = normalisedDegrees(totalDeg);
  for (int k = 0; k < q; ++k) {
    angles.push_back(normalisedDegrees((total + 360.0 * k) / q));
  }
  return angles;
}

// Sum of the angles, in radians, from the roots in list to point, skipping
// the point itself when it is one of them.
double angleSum(const std::vector<DistinctRoot>& list, std::complex<double> point, bool skipSelf) {
  double sum = 0.0;
  for (const DistinctRoot& r : list) {
    if (skipSelf && r.value == point) {
      continue;
    }
    sum += r.multiplicity * std::arg(point - r.value);
  }
  return sum;
}

}  // namespace

double normalisedDegrees(double x) {
  double a = std::fmod(x, 360.0);
  if (a > 180.0) {
    a -= 360.0;
  } else if (a <= -180.0) {
    a += 360.0;
  }
  return a;
}

std::vector<DistinctRoot> distinctRoots(const RootList& roots) {
  std::vector<DistinctRoot> out;
  for (std::complex<double> r : roots) {
    bool found = false;
    for (DistinctRoot& d : out) {
      if (sameRoot(d.value, r)) {
        ++d.multiplicity;
        found = true;
        break;
      }
    }
    if (!found) {
      out.push_back({r, 1});
    }
  }
  return out;
}

Asymptotes asymptotesOf(int m, int n, long double zeroSum, long double poleSum,
                        bool negativeRatio) {
  Asymptotes a;
  if (m < 0 || n < 0 || m == n) {
    return a;
  }
  a.count = std::abs(n - m);
  a.centroid = static_cast<double>((poleSum - zeroSum) / static_cast<long double>(n - m));
  const double base = negativeRatio ? 0.0 : 180.0;
  for (int k = 0; k < a.count; ++k) {
    a.anglesDeg.push_back(normalisedDegrees((base + 360.0 * k) / a.count));
  }
  return a;
}

std::vector<RootAngle> anglesAtComplexRoots(const DistinctRoots& ownDistinct,
                                            const DistinctRoots& otherDistinct,
                                            bool negativeRatio) {
  const double base = negativeRatio ? 0.0 : 180.0;
  std::vector<RootAngle> out;
  for (const DistinctRoot& r : ownDistinct) {
    if (r.value.imag() == 0.0) {
      continue;
    }
    RootAngle angle;
    angle.root = r.value;
    angle.multiplicity = r.multiplicity;
    for (const DistinctRoot& o : otherDistinct) {
      angle.defined = angle.defined && !sameRoot(o.value, r.value);
    }
    if (angle.defined) {
      const double total =
          base + (angleSum(otherDistinct, r.value, false) - angleSum(ownDistinct, r.value, true)) *
                     kRadToDeg;
      angle.anglesDeg = splitAngle(total, r.multiplicity);
    }
    out.push_back(angle);
  }
  return out;
}

DampingFrequency dampingOf(double re, double im) {
  if (!std::isfinite(re) || !std::isfinite(im)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  const double magnitude = std::hypot(re, im);
  if (magnitude == 0.0) {
    return {1.0, 0.0};
  }
  return {-re / magnitude, magnitude};
}

}  // namespace rl::sketch
