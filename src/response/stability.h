// Where the closed-loop poles lie, and the time scales of the response they
// make.
#pragma once

#include <complex>
#include <vector>

namespace rl::response {

enum class Stability { kStable, kMarginal, kUnstable };

struct PoleSummary {
  Stability stability = Stability::kStable;
  // Smallest decay rate -Re p of the poles in the left half plane (0 when
  // there are none): the slowest mode, which sets how long the response
  // takes to settle.
  double slowestDecay = 0.0;
  // Largest growth rate Re p in the right half plane (0 when none).
  double fastestGrowth = 0.0;
  // Smallest nonzero frequency of a pole on the imaginary axis (0 when none).
  double slowestAxisFrequency = 0.0;
};

// A pole counts as on the imaginary axis when |Re p| <= kAxisTolerance |p|
// (a damping ratio below 1e-9: a mode that would take a billion periods to
// decay), and two poles on the axis as one repeated pole when they are
// closer than kRepeatTolerance of their size.
inline constexpr double kAxisTolerance = 1e-9;
inline constexpr double kRepeatTolerance = 1e-6;

// Unstable when a pole lies in the right half plane or a pole on the axis is
// repeated; marginal when simple poles lie on the axis; stable otherwise.
PoleSummary summarisePoles(const std::vector<std::complex<double>>& poles);

// The roots of a denominator (highest power first).
std::vector<std::complex<double>> polesOf(const std::vector<double>& den);

}  // namespace rl::response
