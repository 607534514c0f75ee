// The unit step response of a state-space system sampled at evenly spaced
// times, with the exact state kept at every sample so that the time of an
// event between two samples can be found to a tiny fraction of the interval.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "response/exponential_ladder.h"
#include "response/realisation.h"

namespace rl::response {

// Sample intervals over the span: 1001 samples.
inline constexpr int kSampleIntervals = 1000;

class Trajectory {
 public:
  // Samples t_k = k span / kSampleIntervals, k = 0 .. kSampleIntervals,
  // from the state at rest. REQUIRES: span > 0 and finite.
  Trajectory(const StateSpace& sys, double span);

  double interval() const { return h_; }
  double timeAt(int k) const { return k * h_; }
  double valueAt(int k) const { return values_[static_cast<std::size_t>(k)]; }
  const std::vector<double>& values() const { return values_; }

  // y and dy/dt of an augmented state [x; 1] for the unit input.
  double output(std::span<const double> z) const;
  double slope(std::span<const double> z) const;

  // Where a condition first fails between samples k and k+1: `before` holds
  // at sample k and is taken to hold up to one instant in the interval and
  // not after it. Found by halving the interval with the ladder's exact
  // steps; returns the time (to 1e-12 of the interval) and the state there.
  struct Event {
    double time;
    std::vector<double> state;
  };
  Event firstFailure(int k, const std::function<bool(std::span<const double>)>& before) const;

  // The augmented state [x; 1] at sample k.
  std::span<const double> stateAt(int k) const;

 private:
  StateSpace sys_;
  double h_;
  ExponentialLadder ladder_;
  std::vector<double> states_;  // (kSampleIntervals + 1) x ladder size, row-major
  std::vector<double> values_;
};

}  // namespace rl::response
