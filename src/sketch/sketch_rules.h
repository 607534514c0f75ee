#pragma once

// The classic root-locus sketching rules for K > 0 of 1 + K N(s)/D(s) = 0,
// computed in double precision from the open-loop numerator N (order m) and
// denominator D (order n). Each is a product of factors, given either by
// their roots, taken as exact, or by their coefficients, highest power
// first, with the error each coefficient carries.
//
// Conventions of every result:
// - Angles are in degrees within (-180, 180].
// - "None" is an empty vector (or a zero count); the status says whether the
//   input could be analysed at all.
// - Roots given as roots are exact: equal ones are one multiple root. Roots
//   of factors given by coefficients are found by the solver, which merges
//   two of them only when no polynomial within the coefficients' errors can
//   separate them (see root_multiplicity.h); a real root has an imaginary part
//   of exactly 0, and roots of multiplicity q appear q times.
// - The sign of the ratio of leading coefficients of N and D is honoured: when
//   it is negative, K > 0 behaves like the textbook negative-gain locus
//   (even-count real-axis rule, asymptotes at 360k/(n-m), 0 instead of 180 in
//   the angle rules), which is how a real segment can run off to +infinity.
// - A root of N that coincides with a root of D cancels it (as many times as
//   the smaller multiplicity): the rules are those of the reduced open loop,
//   and the cancelled roots are listed, since the closed loop keeps a pole
//   fixed there for every K.
// - Every break point and crossing is checked against its defining equation
//   before it is returned, and dropped when it fails.

#include <complex>
#include <span>
#include <vector>

namespace rl::sketch {

// Highest order accepted for N and for D.
inline constexpr int kMaxSketchOrder = 100;

enum class SketchStatus {
  Ok,
  NonFiniteCoefficient,  // some coefficient is infinite or NaN: nothing computed
  ZeroNumerator,         // N is identically zero: there is no locus
  ZeroDenominator,       // D is identically zero: GH is undefined
  OrderTooHigh,          // N or D above kMaxSketchOrder
};

enum class InfinityKind {
  None,             // n == m
  ZerosAtInfinity,  // n > m: n - m branches end at infinity as K grows
  PolesAtInfinity,  // m > n (improper): m - n branches start at infinity as K leaves 0
};

// Asymptotes of the branches that run to (or, for an improper open loop, come
// from) infinity: count |n - m|, all through the centroid on the real axis.
// The centroid (sum of poles - sum of zeros)/(n - m) is taken from the
// coefficients, so repeated or ill-conditioned roots do not disturb it.
struct Asymptotes {
  int count = 0;
  double centroid = 0.0;
  std::vector<double>
      anglesDeg;  // (2k+1)180/count for k = 0..count-1 (360k/count when the sign flips)
};

// A closed stretch of the real axis on the locus, from < to; from may be
// -infinity and to +infinity.
struct RealSegment {
  double from = 0.0;
  double to = 0.0;
};

enum class BreakKind {
  Breakaway,   // K(sigma) = -D/N has a local maximum: branches leave the axis
  BreakIn,     // local minimum: branches arrive on the axis
  Inflection,  // K stationary but not extremal: more than two branches meet and pass
};

// A real root of N D' - N' D = 0 with K = -D/N finite and positive.
struct BreakPoint {
  double sigma = 0.0;
  double gain = 0.0;
  BreakKind kind = BreakKind::Breakaway;
};

struct AxisCrossing {
  double omega = 0.0;  // >= 0; the locus also passes through -j omega
  double gain = 0.0;
};

// The damping ratios whose crossings are found: the ones a designer asks for.
inline constexpr double kDampingRatios[] = {0.707, 0.5};

// A point where the locus meets the line of constant damping ratio zeta,
// s = wn (-zeta + j sqrt(1 - zeta^2)) with wn > 0 (the locus also passes
// through its conjugate): a closed-loop pole has exactly that damping at K.
struct DampingCrossing {
  double zeta = 0.0;
  std::complex<double> s;  // imaginary part > 0
  double gain = 0.0;
};

// Angle of departure from an open-loop pole or of arrival at an open-loop
// zero, for every complex one (|imaginary part| > 0 as the solver returns it;
// both members of a conjugate pair, whose angles are opposite). A root of
// multiplicity q has q branches, at (base + 360k)/q for k = 0..q-1. When the
// root coincides with a root of the other polynomial the angle is not defined:
// defined is false and anglesDeg empty.
struct RootAngle {
  std::complex<double> root;
  int multiplicity = 1;
  bool defined = true;
  std::vector<double> anglesDeg;
};

// A root that N and D share, and how many times it cancels.
struct CancelledRoot {
  std::complex<double> root;
  int count = 1;
};

struct SketchRules {
  SketchStatus status = SketchStatus::Ok;
  int numeratorOrder = 0;    // m, after leading zeros are dropped
  int denominatorOrder = 0;  // n
  int branches = 0;          // max(n, m)
  InfinityKind infinity = InfinityKind::None;
  int infinityCount = 0;                    // |n - m|
  bool negativeLeadingRatio = false;        // leading coefficients of N and D differ in sign
  std::vector<std::complex<double>> zeros;  // sorted by real, then imaginary part
  std::vector<std::complex<double>> poles;
  Asymptotes asymptotes;
  std::vector<RealSegment> segments;    // ascending
  std::vector<BreakPoint> breakPoints;  // ascending sigma
  std::vector<AxisCrossing> crossings;  // ascending omega, omega = 0 is the origin
  // Set when D(jw)/N(jw) is real for every w and positive somewhere: the locus
  // runs along parts of the imaginary axis instead of crossing it at points.
  // crossings then holds at most the origin.
  bool locusAlongImaginaryAxis = false;
  // Every crossing of the lines of kDampingRatios, ascending gain.
  std::vector<DampingCrossing> dampingCrossings;
  std::vector<RootAngle> departures;
  std::vector<RootAngle> arrivals;
  std::vector<CancelledRoot> cancellations;  // sorted by real, then imaginary part
};

// One factor of N or D: its roots, taken as exact, and its leading
// coefficient; or its coefficients and the relative error each carries.
struct OpenLoopFactor {
  bool rootsGiven = false;
  double lead = 1.0;
  std::vector<double> realRoots;
  std::vector<std::complex<double>> pairs;  // one member of each conjugate pair
  std::vector<double> coefficients;         // highest power first
  double coefficientError = 0.0;

  static OpenLoopFactor fromRoots(double lead, std::vector<double> realRoots,
                                  std::vector<std::complex<double>> pairs);
  static OpenLoopFactor fromCoefficients(std::vector<double> coefficients,
                                         double coefficientError);
};

// All rules of N = product of num, D = product of den. A pair with a zero
// imaginary part is a double real root.
SketchRules computeSketch(std::span<const OpenLoopFactor> num, std::span<const OpenLoopFactor> den);

// All rules at once. Only the status is set when it is not Ok.
// coefficientError is the relative error already in each coefficient, as for
// solvePolynomial: pass 2^-24 for coefficients that were single-precision
// values, so that a repeated pole or zero entered by the user is treated as
// one multiple root rather than a tight cluster of distinct ones.
SketchRules computeSketch(std::span<const double> num, std::span<const double> den,
                          double coefficientError = 0.0);

// Damping ratio and natural frequency of a closed-loop pole re + j im:
// omegaN = |p|, zeta = -re/|p| (so a right-half-plane pole has zeta < 0).
// At p = 0 the pole is taken as the limit of a stable real pole: zeta = 1,
// omegaN = 0. Non-finite input gives NaN for both.
struct DampingFrequency {
  double zeta = 1.0;
  double omegaN = 0.0;
};
DampingFrequency dampingOf(double re, double im);

}  // namespace rl::sketch
