// Points of a traced locus between and around its vertices.
#include <algorithm>
#include <cmath>
#include <limits>

#include "trace/locus_trace.h"
#include "trace/trace_parts.h"

namespace rl::trace {
namespace {

constexpr int kNewtonSteps = 30;

}  // namespace

// The second value is the size of the terms at radius \|s\|, a scale to judge the first against.
Residual residualAt(const Trace& t, double gain, std::complex<double> s) {
  const std::vector<double> c = closedLoop(t.num, t.den, gain);
  const double r = std::abs(s);
  return {std::abs(evaluate(c, s)), termSize(t.den, r) + std::fabs(gain) * termSize(t.num, r)};
}

std::complex<double> gainAt(const Trace& t, std::complex<double> s) {
  const std::complex<double> n = evaluate(t.num, s);
  // At a zero of N no finite gain solves D + K N = 0; pickLocus tests for this infinity and keeps
  // its interpolated gain.
  if (n == 0.0) return {std::numeric_limits<double>::infinity(), 0.0};
  return -evaluate(t.den, s) / n;
}

// Newton's method on D + K N from the guess; running out of steps is no error, the last iterate
// still faces the step bound check.
std::complex<double> refinePole(const Trace& t, double gain, std::complex<double> guess) {
  const std::vector<double> c = closedLoop(t.num, t.den, gain);
  std::complex<double> s = guess;
  for (int k = 0; k < kNewtonSteps; ++k) {
    const std::complex<double> d = derivativeAt(c, s);
    if (d == 0.0) break;
    const std::complex<double> delta = evaluate(c, s) / d;
    if (!std::isfinite(delta.real()) || !std::isfinite(delta.imag())) return guess;
    s -= delta;
    if (std::abs(delta) <= 1e-15 * std::max(std::abs(s), 1e-300)) break;
  }
  // A Newton step that wandered off to another branch is no refinement.
  if (t.stepBound > 0.0 && std::abs(s - guess) > t.stepBound) return guess;
  return s;
}

std::optional<std::complex<double>> pointOnBranch(const Trace& t, std::size_t b, double gain) {
  if (b >= t.branches.size() || t.branches[b].empty()) return std::nullopt;
  const Branch& br = t.branches[b];
  // Written negated so that a NaN gain is turned away too; past this check lower_bound cannot
  // return end().
  if (!(gain >= br.front().gain && gain <= br.back().gain)) return std::nullopt;
  const auto after = std::lower_bound(br.begin(), br.end(), gain,
                                      [](const Vertex& v, double k) { return v.gain < k; });
  // A traced vertex is returned unrefined, so roots the stepper put on a key event stay exactly
  // there.
  if (after->gain == gain || after == br.begin()) return after->s;
  const Vertex& a = *(after - 1);
  // Between vertices at gains 2 and 4, gain 2.5 gives f = 0.25, a quarter of the way as Newton's
  // start.
  const double f = (gain - a.gain) / (after->gain - a.gain);
  return refinePole(t, gain, a.s + (after->s - a.s) * f);
}

std::vector<std::complex<double>> closedLoopPolesAt(const Trace& t, double gain) {
  return closedLoopRoots(t.num, t.den, gain, 0.0);
}

}  // namespace rl::trace
