#pragma once

// The traced root locus: every branch of the roots of D + K N = 0 followed
// in double precision from K = 0 to a final gain chosen from the shape of
// the locus, as polylines of (K, s) vertices.
//
// Promises of a successful trace:
// - Every branch has a vertex at every accepted gain, so vertex i of each
//   branch is at the same gain; the first gain is 0 (the open-loop poles)
//   unless the open loop is improper (see below), the last is finalGain.
// - Inside the region (a disc of regionRadius about regionCentre) two
//   consecutive vertices of one branch are never farther apart than stepBound,
//   and the match of the roots from one gain to the next was unambiguous, so
//   a branch never swaps with another or jumps. The exception is a root that
//   rounding in double precision could misplace by a tenth of stepBound or
//   more (a cluster of ill-conditioned roots of a high order, whose members
//   no double-precision trace can tell apart): it is taken as it pairs.
// - The gains of the key events (the breakaway and break-in points, the
//   imaginary-axis crossings and the damping-line crossings of the sketching
//   rules, or the events the caller gives) up to the final gain are
//   vertices, and at each such vertex the branches that meet the event's
//   point lie exactly on it (a crossing's on +-j omega, a break point's on
//   sigma), so that a vertex read there reads the event itself.
// - The final gain is the first gain at or above every such gain whose point
//   lies in the region where each
//   branch bound for an open-loop zero is within zeroReach of one and every
//   branch bound for infinity lies outside the region, or the hard cap.
//
// An improper open loop (order of N above that of D) has branches that come
// from infinity as K leaves 0; its trace starts at a small positive gain.
// A constant or unusable GH gives status other than Ok and no branches.

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "sketch/sketch_rules.h"

namespace rl::trace {

enum class TraceStatus {
  Ok,
  NotAnalysable,  // coefficients not finite, N or D zero, or an order too high
  NoBranches,     // GH is a constant: there is no locus
};

struct Vertex {
  double gain = 0.0;
  std::complex<double> s;
};

using Branch = std::vector<Vertex>;

// A gain at which the locus does something worth a vertex, and where: a
// break point sigma (real), a crossing j omega or a damping-line crossing
// (imaginary part > 0, the locus passing through its conjugate too).
struct KeyEvent {
  double gain = 0.0;
  std::complex<double> s;
};

// The break points, imaginary-axis crossings and damping-line crossings of
// the rules with a finite positive gain, ascending gain.
std::vector<KeyEvent> keyEventsOf(const sketch::SketchRules& rules);

struct TraceSettings {
  // Relative error already in the coefficients (as for the sketching rules).
  double coefficientError = 0.0;
  // Largest move of a root inside the region in one step, as a fraction of
  // the spread of the poles and zeros.
  double stepFraction = 0.03;
  // Upper limit on the final gain, as a multiple of the locus's gain scale.
  double capFactor = 1e12;
  // Upper limits on the work of one trace, in steps tried times the square
  // of the order (the cost of one step), and in calls of the full solver
  // times the square of the order; a trace that reaches either ends there,
  // capped, so that a high order cannot keep the program busy for long.
  double stepWork = 1e7;
  double solverWork = 4e5;
};

struct Trace {
  TraceStatus status = TraceStatus::NotAnalysable;
  std::vector<double> num;  // N and D as traced, highest power first
  std::vector<double> den;
  std::vector<Branch> branches;
  double finalGain = 0.0;
  bool capped = false;     // the final gain is the hard cap or the end of the work allowed
  bool outOfWork = false;  // the final gain is where the work allowed ran out
  std::complex<double> regionCentre;
  double regionRadius = 0.0;
  double spread = 0.0;     // size of the box holding the poles, zeros and centroid
  double stepBound = 0.0;  // stepFraction x spread
  double zeroReach = 0.0;
  std::vector<KeyEvent> keyEvents;  // ascending gain; vertices up to finalGain
  std::vector<double> keyGains;     // their distinct gains
};

// Traces the locus of 1 + K N/D = 0 for K >= 0; N and D highest power first.
// The key events are those of the sketching rules of N and D.
Trace traceLocus(std::span<const double> num, std::span<const double> den,
                 const TraceSettings& settings = {});
// The same with the key events given: those of rules computed from the data
// N and D were made from (typed roots, say), so that the trace's key vertices
// are the events listed.
Trace traceLocus(std::span<const double> num, std::span<const double> den,
                 const TraceSettings& settings, std::span<const KeyEvent> events);

// |D(s) + K N(s)| and the sum of the moduli of its terms at s: a vertex is on
// the locus when the first is a rounding error of the second.
struct Residual {
  double value = 0.0;
  double terms = 0.0;
};
Residual residualAt(const Trace& t, double gain, std::complex<double> s);

// The gain for which the locus passes through s: -D(s)/N(s), real and
// positive exactly on the locus; infinite at a zero of N.
std::complex<double> gainAt(const Trace& t, std::complex<double> s);

// The closed-loop pole at `gain` nearest `guess`, polished by Newton's
// method on D + K N; the guess itself when the iteration does not settle.
std::complex<double> refinePole(const Trace& t, double gain, std::complex<double> guess);

// The point of branch b at `gain` (between its first and last gain): found
// between the two vertices around it and refined; none outside the trace.
std::optional<std::complex<double>> pointOnBranch(const Trace& t, std::size_t b, double gain);

// Every closed-loop pole at `gain`: the roots of the traced D + K N.
std::vector<std::complex<double>> closedLoopPolesAt(const Trace& t, double gain);

}  // namespace rl::trace
