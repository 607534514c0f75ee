#pragma once

// The pieces the tracer is put together from.

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace rl::trace {

using Roots = std::vector<std::complex<double>>;

// p(s) by Horner's rule, p highest power first.
std::complex<double> evaluate(std::span<const double> p, std::complex<double> s);
// p'(s).
std::complex<double> derivativeAt(std::span<const double> p, std::complex<double> s);
// Sum of |coefficient| |s|^power over the terms of p.
double termSize(std::span<const double> p, double modulus);

// D + K N, highest power first, the two aligned at the constant term.
std::vector<double> closedLoop(std::span<const double> num, std::span<const double> den,
                               double gain);

// The roots of D + K N as the sketching rules' solver finds them.
Roots closedLoopRoots(std::span<const double> num, std::span<const double> den, double gain,
                      double coefficientError);

// How far rounding in evaluating c could put each of these roots of c from
// where it belongs: the nearest distance at which one of the first few Taylor
// terms of c about the root reaches a few rounding errors of Horner's rule;
// infinite when all of them vanish (a root of multiplicity above four).
// A reach found to be at most `enough` is not looked at further: it may then
// be above the least of the terms, but is still at most `enough`.
std::vector<double> roundingReach(std::span<const double> c, const Roots& roots,
                                  double enough = 0.0);

// Where the match of one step looks: roots outside the disc are not held to
// the step bound nor to an unambiguous match (they are off every picture).
struct MatchRules {
  std::complex<double> centre;
  double radius = 0.0;
  double stepBound = 0.0;
  double coincident = 0.0;  // roots closer than this are one multiple root
  // A root whose rounding reach is above this is not held to the step bound:
  // double precision cannot say where it is to within a step.
  double unresolved = 0.0;
};

// The candidates reordered so that slot i continues branch i, whose last
// root is previous[i] and whose expected next root is predicted[i]; none when
// a root inside the disc would move farther than the step bound or could as
// well continue another branch. The reaches are the rounding reaches of the
// previous roots and of the candidates: two roots within their reaches of
// each other are as one multiple root, since no evaluation in double
// precision tells them apart, and a branch unresolved at either end of the
// step is taken as it pairs.
std::optional<Roots> matchRoots(const Roots& previous, std::span<const double> previousReach,
                                const Roots& predicted, const Roots& candidates,
                                std::span<const double> reach, const MatchRules& rules);

// The same pairing without the checks: nearest first, for a step that can
// no longer be made smaller.
Roots pairNearest(const Roots& predicted, const Roots& candidates);

}  // namespace rl::trace

namespace rl::trace {

// The roots of c (highest power first, leading coefficient not zero) found
// by Aberth's simultaneous iteration from `guess`, one root per guess; none
// when the iteration does not bring every residual down to rounding level or
// two of the roots come closer than `separation` (then the caller asks the
// solver, which tells a multiple root from a close pair).
std::optional<Roots> polishRoots(std::span<const double> c, Roots guess, double separation);

}  // namespace rl::trace
