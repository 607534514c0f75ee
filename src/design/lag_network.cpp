#include "design/lag_network.h"

#include <cmath>
#include <numbers>

namespace rl::design {
namespace {

double lagAngleDeg(Complex target, double zero, double ratio) {
  const double a = std::arg(target + zero) - std::arg(target + zero / ratio);
  return a * 180.0 / std::numbers::pi;
}

}  // namespace

std::optional<LagNetwork> lagNetwork(Complex target, double ratio) {
  if (!(ratio > 1.0) || !std::isfinite(ratio) || !(target.imag() > 0.0) ||
      !(target.real() < 0.0))
    return std::nullopt;
  double zero = -target.real() / 10.0;
  if (-lagAngleDeg(target, zero, ratio) > kLagAngleLimitDeg) {
    // The angle grows with the zero's distance from the origin: halve the
    // bracket down to the zero that takes exactly the limit.
    double low = 0.0, high = zero;
    for (int i = 0; i < 200; ++i) {
      const double mid = (low + high) / 2.0;
      (-lagAngleDeg(target, mid, ratio) > kLagAngleLimitDeg ? high : low) = mid;
    }
    zero = low;
  }
  if (!(zero > 0.0)) return std::nullopt;
  return LagNetwork{zero, zero / ratio, lagAngleDeg(target, zero, ratio)};
}

}  // namespace rl::design
