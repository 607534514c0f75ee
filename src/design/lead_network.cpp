#include "design/lead_network.h"

#include <cmath>
#include <numbers>

namespace rl::design {
namespace {

constexpr double kPi = std::numbers::pi;

// Where the line from s leaving at direction (radians) meets the real axis;
// none when it runs upward or level.
std::optional<double> realAxisHit(Complex s, double direction) {
  const double down = std::sin(direction);
  if (!(down < 0.0)) return std::nullopt;
  return s.real() - s.imag() * std::cos(direction) / down;
}

std::optional<LeadNetwork> checked(double zero, double pole, int count) {
  if (!std::isfinite(zero) || !std::isfinite(pole) || !(zero > 0.0) || !(pole > zero))
    return std::nullopt;
  return LeadNetwork{zero, pole, count};
}

std::optional<LeadNetwork> bisector(Complex target, double each, int count) {
  // The angle at s_d between the horizontal to the left and the line to the
  // origin is 180 degrees less the target's angle from the negative real axis.
  const double fromNegativeAxis = kPi - std::arg(target);
  const double bisectorDirection = 1.5 * kPi - fromNegativeAxis / 2.0;
  const auto zeroAt = realAxisHit(target, bisectorDirection + each / 2.0);
  const auto poleAt = realAxisHit(target, bisectorDirection - each / 2.0);
  if (!zeroAt || !poleAt) return std::nullopt;
  return checked(-*zeroAt, -*poleAt, count);
}

std::optional<LeadNetwork> zeroUnderTarget(Complex target, double each, int count) {
  if (!(each < kPi / 2.0)) return std::nullopt;
  const double zero = -target.real();
  return checked(zero, zero + target.imag() * std::tan(each), count);
}

}  // namespace

std::optional<LeadNetwork> leadNetwork(LeadMethod method, Complex target, double angleDeg,
                                       int count) {
  if (count < 1 || !(target.imag() > 0.0) || !(angleDeg > 0.0)) return std::nullopt;
  const double each = angleDeg / count * kPi / 180.0;
  return method == LeadMethod::Bisector ? bisector(target, each, count)
                                        : zeroUnderTarget(target, each, count);
}

Coefficients networkNumerator(const LeadNetwork& n) {
  Coefficients c{1.0};
  for (int i = 0; i < n.count; ++i) c = multiply(c, factor(n.zero));
  return c;
}

Coefficients networkDenominator(const LeadNetwork& n) {
  Coefficients c{1.0};
  for (int i = 0; i < n.count; ++i) c = multiply(c, factor(n.pole));
  return c;
}

}  // namespace rl::design
