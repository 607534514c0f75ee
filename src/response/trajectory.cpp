/*
 * Steps the augmented state once across the span, storing state and output at each sample, so a
 * search between two samples restarts from a stored state rather than from time zero.
 */
#include "response/trajectory.h"

#include <cmath>

namespace rl::response {

Trajectory::Trajectory(const StateSpace& sys, double span)
    : sys_(sys), h_(span / kSampleIntervals), ladder_(sys, h_) {
  const std::size_t m = static_cast<std::size_t>(ladder_.size());
  states_.assign((kSampleIntervals + 1) * m, 0.0);
  values_.resize(kSampleIntervals + 1);
  std::vector<double> z(m, 0.0);
  // The last entry is the unit input, held at 1; the zeros before it are the state at rest.
  z[m - 1] = 1.0;
  for (int k = 0; k <= kSampleIntervals; ++k) {
    if (k > 0) ladder_.advance(z, 0);
    std::copy(z.begin(), z.end(), states_.begin() + static_cast<std::ptrdiff_t>(k * m));
    values_[static_cast<std::size_t>(k)] = output(z);
  }
}

double Trajectory::output(std::span<const double> z) const {
  double y = sys_.d;
  for (int i = 0; i < sys_.n; ++i) y += sys_.c[static_cast<std::size_t>(i)] * z[static_cast<std::size_t>(i)];
  return y;
}

double Trajectory::slope(std::span<const double> z) const {
  double dy = 0.0;
  for (int i = 0; i < sys_.n; ++i) {
    double dx = sys_.b[static_cast<std::size_t>(i)];
    for (int j = 0; j < sys_.n; ++j) dx += sys_.at(i, j) * z[static_cast<std::size_t>(j)];
    // The input is constant, so d adds nothing to the slope.
    dy += sys_.c[static_cast<std::size_t>(i)] * dx;
  }
  return dy;
}

// The view points into states_ and must not outlive this object.
std::span<const double> Trajectory::stateAt(int k) const {
  const std::size_t m = static_cast<std::size_t>(ladder_.size());
  return std::span<const double>(states_).subspan(static_cast<std::size_t>(k) * m, m);
}

Trajectory::Event Trajectory::firstFailure(
    int k, const std::function<bool(std::span<const double>)>& before) const {
  const std::span<const double> start = stateAt(k);
  std::vector<double> z(start.begin(), start.end()), trial(z.size());
  double offset = 0.0;
  for (int level = 1; level <= kFinestLevel; ++level) {
    trial = z;
    ladder_.advance(trial, level);
    // A step is kept only if `before` still holds after it: for a failure at 0.7 of the interval,
    // 1/2 is kept, 3/4 rejected, 5/8 kept.
    if (before(trial)) {
      z.swap(trial);
      offset += std::ldexp(h_, -level);
    }
  }
  return {timeAt(k) + offset, std::move(z)};
}

}  // namespace rl::response
