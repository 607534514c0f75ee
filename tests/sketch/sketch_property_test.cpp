// The sketching rules of seeded random open loops against an independent
// working from their exact roots: segments by the parity rule, asymptotes
// from the root sums, break points as the sign changes of dK/dsigma along
// the segments, crossings where the phase of -D(jw)/N(jw) passes a multiple
// of 360 degrees, departure and arrival angles by the angle condition. Each
// system is given three ways: by its roots (as typed in factored form), by
// its coefficients rounded to double, and by its coefficients rounded to
// float where float can still separate its roots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "sketch/sketch_rules.h"

namespace rl::sketch {
namespace {

using Complex = std::complex<long double>;
constexpr long double kPi = std::numbers::pi_v<long double>;

// A root and how many times it occurs.
struct Root {
  // Compared with == throughout, so equal roots must be bit-for-bit the same number (apart from
  // the sign of zero).
  std::complex<double> value;
  int count = 1;
};

// A repeated root is simply listed again. The conjugate of each pair is implied and gets added by
// rootsOf and expanded.
struct Side {
  double lead = 1.0;
  std::vector<double> reals;
  std::vector<std::complex<double>> pairs;  // upper members
};

struct System {
  Side num, den;
};

// ---------------------------------------------------------------- generator

double oneDecimal(std::mt19937& rng, int lo, int hi) {
  // Drawing whole tenths and dividing once gives the same double for the same integer, so
  // independent draws can coincide exactly. For example -23 gives -2.3.
  return std::uniform_int_distribution<int>(lo, hi)(rng) / 10.0;
}

// A root near or on one already drawn (close and repeated roots), or a new one.
double realRoot(std::mt19937& rng, const std::vector<double>& drawn) {
  // Kinds 0 to 3 reuse an earlier root: 0 repeats it, 1 moves it by -0.1, 2 by +0.1 and 3 by -0.2.
  // The other six draw afresh from -9.0 to 1.0.
  const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
  if (!drawn.empty() && kind < 4) {
    const double base = drawn[std::uniform_int_distribution<std::size_t>(0, drawn.size() - 1)(rng)];
    const double step = (kind % 2 == 0 ? 1 : -1) * (kind < 3 ? 1 : 2);
    // Stored roots have passed through float, so rounding brings the neighbour back onto the
    // tenths grid: -2.3f * 10 - 1 is about -23.9999995, which becomes -24 and then -2.4.
    return kind == 0 ? base : std::round(base * 10 + step) / 10;
  }
  return oneDecimal(rng, -90, 10);
}

std::complex<double> pairRoot(std::mt19937& rng, const std::vector<std::complex<double>>& drawn) {
  if (!drawn.empty() && std::uniform_int_distribution<int>(0, 4)(rng) == 0)
    return drawn[std::uniform_int_distribution<std::size_t>(0, drawn.size() - 1)(rng)];
  // Redrawn while zero, to keep pairs off the imaginary axis, where a root would flip the phase at
  // its own frequency without being a crossing. The imaginary part starts at 0.1, so the result is
  // an upper member.
  double re = 0.0;
  while (re == 0.0) re = oneDecimal(rng, -60, 5);
  return {re, oneDecimal(rng, 1, 40)};
}

// allReals and allPairs are shared by both sides of a system, so a zero can repeat a pole and
// cancel it. Values are narrowed to float before they are stored and remembered, and narrowing a
// repeat again changes nothing, so it stays exactly equal.
void fillSide(std::mt19937& rng, Side& side, int reals, int pairs, std::vector<double>& allReals,
              std::vector<std::complex<double>>& allPairs) {
  for (int i = 0; i < reals; ++i) {
    side.reals.push_back(static_cast<float>(realRoot(rng, allReals)));
    allReals.push_back(side.reals.back());
  }
  for (int i = 0; i < pairs; ++i) {
    const std::complex<double> p = pairRoot(rng, allPairs);
    side.pairs.emplace_back(static_cast<float>(p.real()), static_cast<float>(p.imag()));
    allPairs.push_back(side.pairs.back());
  }
}

// Draws 1 to 8 real poles and up to 2 pairs, so at most 8 + 2 * 2 = 12 poles, against at most 3 +
// 2 = 5 zeros. Zeros may outnumber poles. Poles are filled first, so zeros can land on them. Each
// draw has its own statement, which fixes the order in which the generator is consumed.
System randomSystem(std::mt19937& rng) {
  System s;
  std::vector<double> reals;
  std::vector<std::complex<double>> pairs;
  auto count = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int poleReals = count(1, 8);
  const int polePairs = count(0, (12 - poleReals) / 2 < 2 ? (12 - poleReals) / 2 : 2);
  fillSide(rng, s.den, poleReals, polePairs, reals, pairs);
  const int zeroReals = count(0, 3);
  const int zeroPairs = count(0, 1);
  fillSide(rng, s.num, zeroReals, zeroPairs, reals, pairs);
  // The denominator keeps lead 1, so -1.5 is the choice that yields a negative ratio and the
  // complementary locus.
  const double leads[] = {1.0, 2.5, 40.0, -1.5};
  s.num.lead = leads[count(0, 3)];
  return s;
}

// ------------------------------------------------------------ exact working

std::vector<Root> rootsOf(const Side& side) {
  std::vector<Root> out;
  // Merges equal values into one Root, so a value occurs once per list. The cancellation in
  // referenceOf relies on this.
  auto add = [&out](std::complex<double> v, int c) {
    for (Root& r : out)
      if (r.value == v) return void(r.count += c);
    out.push_back({v, c});
  };
  for (double r : side.reals) add({r, 0.0}, 1);
  for (std::complex<double> p : side.pairs) {
    add(p, 1);
    add(std::conj(p), 1);
  }
  return out;
}

// The orders m and n and the two root sums are taken before cancellation. Their differences are
// unaffected by it, since a common root adds the same amount to both sides.
struct Reference {
  std::vector<Root> zeros, poles;  // after cancellation
  std::vector<Root> cancelled;
  int m = 0, n = 0;
  long double zeroSum = 0, poleSum = 0;
  bool negative = false;
  long double ratio = 1;  // lead of D over lead of N
};

Reference referenceOf(const System& s) {
  Reference ref;
  ref.zeros = rootsOf(s.num);
  ref.poles = rootsOf(s.den);
  for (const Root& r : ref.zeros) {
    ref.m += r.count;
    ref.zeroSum += r.count * static_cast<long double>(r.value.real());
  }
  for (const Root& r : ref.poles) {
    ref.n += r.count;
    ref.poleSum += r.count * static_cast<long double>(r.value.real());
  }
  // Takes the smaller multiplicity off both sides. A double pole at -1 with a single zero there
  // leaves a single pole, no zero, and a cancelled entry of count 1. Used-up roots are erased
  // after the loops, because erasing inside would invalidate the references.
  for (Root& p : ref.poles)
    for (Root& z : ref.zeros)
      if (p.value == z.value && p.count > 0 && z.count > 0) {
        const int c = std::min(p.count, z.count);
        ref.cancelled.push_back({p.value, c});
        p.count -= c;
        z.count -= c;
      }
  std::erase_if(ref.zeros, [](const Root& r) { return r.count == 0; });
  std::erase_if(ref.poles, [](const Root& r) { return r.count == 0; });
  ref.negative = (s.num.lead > 0) != (s.den.lead > 0);
  ref.ratio = static_cast<long double>(s.den.lead) / s.num.lead;
  return ref;
}

// K = -D/N on the real axis.
long double gainAt(const Reference& ref, long double x) {
  // Multiplies distances to the roots and tracks the sign separately: a real root of odd count to
  // the right of x flips it, and a conjugate pair never does. With poles -1 and -3 and ratio 1, x
  // = -2 gives -1 * (1 * -1) * 1 = 1. On a pole the result is 0, on a zero infinite.
  long double k = -ref.ratio;
  for (const Root& p : ref.poles) k *= std::pow(std::abs(Complex(x) - Complex(p.value.real(), p.value.imag())), p.count) *
                                       (p.value.imag() == 0 && x < p.value.real() && p.count % 2 ? -1 : 1);
  for (const Root& z : ref.zeros) k /= std::pow(std::abs(Complex(x) - Complex(z.value.real(), z.value.imag())), z.count) *
                                       (z.value.imag() == 0 && x < z.value.real() && z.count % 2 ? -1 : 1);
  return k;
}

// d ln|K| / dsigma = D'/D - N'/N.
// Re 1/(x - r) for one root r.
long double reciprocalPart(long double x, std::complex<double> r) {
  const long double d = x - r.real();
  const long double b = r.imag();
  return d / (d * d + b * b);
}

// The constant ratio drops out of the logarithm. A positive value means |K| grows with x. At a
// real root the term is 0/0, so callers sample between the roots.
long double slopeOf(const Reference& ref, long double x) {
  long double f = 0;
  for (const Root& p : ref.poles) f += p.count * reciprocalPart(x, p.value);
  for (const Root& z : ref.zeros) f -= z.count * reciprocalPart(x, z.value);
  return f;
}

// Returns the distinct real positions in ascending order. If counts is given it is filled in step,
// so counts[i] is the multiplicity at the i-th position.
std::vector<double> realMarks(const Reference& ref, std::vector<int>* counts = nullptr) {
  std::vector<std::pair<double, int>> marks;
  for (const auto* list : {&ref.zeros, &ref.poles})
    for (const Root& r : *list)
      if (r.value.imag() == 0) marks.push_back({r.value.real(), r.count});
  std::sort(marks.begin(), marks.end());
  std::vector<double> out;
  for (const auto& [x, c] : marks) {
    if (!out.empty() && out.back() == x) {
      if (counts) counts->back() += c;
      continue;
    }
    out.push_back(x);
    if (counts) counts->push_back(c);
  }
  return out;
}

// Segments by the parity rule: the open gaps between real roots whose count
// of real roots to the right is odd (even for a negative ratio), joined.
std::vector<RealSegment> referenceSegments(const Reference& ref) {
  std::vector<int> counts;
  const std::vector<double> x = realMarks(ref, &counts);
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> edges = {-inf};
  edges.insert(edges.end(), x.begin(), x.end());
  edges.push_back(inf);
  std::vector<RealSegment> out;
  // Starts with all real roots to the right of the leftmost gap and subtracts each mark as it is
  // passed. With poles -3 and -1 the gaps see 2, 1 and 0 roots, so a positive ratio keeps (-3,
  // -1). With no real roots, a negative ratio keeps the whole axis.
  int right = 0;
  for (int c : counts) right += c;
  for (std::size_t g = 0; g + 1 < edges.size(); ++g) {
    if (g > 0) right -= counts[g - 1];
    if (right % 2 != (ref.negative ? 0 : 1)) continue;
    // A root of even count leaves the parity unchanged, so both gaps beside it qualify and become
    // one segment. A double pole at -2 and a single one at -1 give (-inf, -1). Comparing exactly
    // is enough, as both ends are copies of the same edge.
    if (!out.empty() && out.back().to == edges[g]) {
      out.back().to = edges[g + 1];
    } else {
      out.push_back({edges[g], edges[g + 1]});
    }
  }
  return out;
}

// Sign changes of the slope of ln K along each segment, found on a grid that
// crowds towards the ends and then by bisection.
constexpr int kSamples = 3000;

// Points of (0, 1) crowded towards both ends, and distances from 1e-7 to 1e6
// spread evenly in their logarithm.
struct Grids {
  std::vector<long double> unit, far;
  Grids() {
    for (int i = 0; i < kSamples; ++i) {
      // Taking the middle of each step keeps t off 0 and 1, so no sample falls on a segment's end,
      // where the slope is not finite.
      const long double t = (i + 0.5L) / kSamples;
      // The cosine makes the spacing shrink quadratically at both ends: the first point is about
      // 7e-8, while near the middle the step is about 5e-4.
      unit.push_back((1 - std::cos(kPi * t)) / 2);
      far.push_back(std::pow(10.0L, -7 + 13 * t));
    }
  }
};
// Built once and shared, since the sample loops run for each system and the powers and cosines
// would otherwise be recomputed.
const Grids kGrids;

// A bounded segment scales the unit grid. One with a single finite end steps away from it by up to
// 1e6, and the whole axis is covered outwards from 0 in both directions.
std::vector<long double> samplesOf(const RealSegment& s) {
  std::vector<long double> xs;
  const bool from = std::isfinite(s.from), to = std::isfinite(s.to);
  for (int i = 0; i < kSamples; ++i) {
    if (from && to) {
      xs.push_back(s.from + (s.to - s.from) * kGrids.unit[i]);
    } else {
      if (to) xs.push_back(s.to - kGrids.far[i]);
      if (from) xs.push_back(s.from + kGrids.far[i]);
      if (!from && !to) {
        xs.push_back(kGrids.far[i]);
        xs.push_back(-kGrids.far[i]);
      }
    }
  }
  // Subtracting growing distances produces descending values, and the whole-axis case alternates
  // signs. The caller needs ascending neighbours to bracket a sign change.
  std::sort(xs.begin(), xs.end());
  return xs;
}

std::vector<BreakPoint> referenceBreakPoints(const Reference& ref,
                                             const std::vector<RealSegment>& segments) {
  std::vector<BreakPoint> out;
  for (const RealSegment& s : segments) {
    const std::vector<long double> xs = samplesOf(s);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      long double a = xs[i], b = xs[i + 1];
      const long double fa = slopeOf(ref, a), fb = slopeOf(ref, b);
      if (!((fa > 0) != (fb > 0)) || fa == 0) continue;
      // The end a keeps the sign of fa throughout. Ninety halvings shrink the bracket by about
      // 1e27, beyond the precision of long double, so the result is as close as the type allows.
      for (int k = 0; k < 90; ++k) {
        const long double mid = (a + b) / 2;
        ((slopeOf(ref, mid) > 0) == (fa > 0) ? a : b) = mid;
      }
      const long double x = (a + b) / 2;
      const long double k = gainAt(ref, x);
      // The slope also changes sign across an even root inside a joined segment. Bisection then
      // ends on the root itself, where the gain is 0 for a pole and infinite for a zero, and
      // neither is a break point.
      if (!(k > 0) || !std::isfinite(static_cast<double>(k))) continue;
      // A slope going from positive to negative marks a maximum of K, where branches meet and
      // leave the axis. With poles -3 and -1 the slope is about 1.33 at -2.5 and -1.33 at -1.5,
      // giving a breakaway at -2 with gain 1.
      out.push_back({static_cast<double>(x), static_cast<double>(k),
                     fa > 0 ? BreakKind::Breakaway : BreakKind::BreakIn});
    }
  }
  return out;
}

// The magnitude |D/N| at jw, from the distances between jw and the roots. The sign is left out
// because directionAt has already decided whether the gain is positive.
long double axisGain(const Reference& ref, long double w) {
  long double k = std::fabs(ref.ratio);
  for (const Root& p : ref.poles) k *= std::pow(std::abs(Complex(-p.value.real(), w - p.value.imag())), p.count);
  for (const Root& z : ref.zeros) k /= std::pow(std::abs(Complex(-z.value.real(), w - z.value.imag())), z.count);
  return k;
}

// A positive multiple of -D(jw)/N(jw): the crossings are where it is real
// and positive. Dividing by N(jw) is multiplying by its conjugate.
Complex directionAt(const Reference& ref, long double w) {
  // Starts from the sign of -ratio. The length of u has no meaning; callers look just at the signs
  // of its parts. For D = s(s+1)(s+2) and N = 1 it is 3w^2 - jw(2 - w^2), real and positive at w =
  // sqrt(2), where axisGain gives 6.
  Complex u = ref.ratio < 0 ? 1.0L : -1.0L;
  for (const Root& p : ref.poles)
    for (int k = 0; k < p.count; ++k) u *= Complex(-p.value.real(), w - p.value.imag());
  for (const Root& z : ref.zeros)
    for (int k = 0; k < z.count; ++k) u *= Complex(-z.value.real(), z.value.imag() - w);
  return u;
}

std::vector<AxisCrossing> referenceCrossings(const Reference& ref) {
  std::vector<AxisCrossing> out;
  const bool rootAtOrigin = std::any_of(ref.poles.begin(), ref.poles.end(), [](const Root& r) { return r.value == 0.0; }) ||
                            std::any_of(ref.zeros.begin(), ref.zeros.end(), [](const Root& r) { return r.value == 0.0; });
  // At w = 0 the direction is real for any real system, so the sign test below cannot detect this
  // crossing. A root at the origin is left out, since the gain there would be 0 or infinite.
  if (!rootAtOrigin && gainAt(ref, 0) > 0) out.push_back({0.0, static_cast<double>(gainAt(ref, 0))});
  long double prevW = 1e-7L;
  Complex prev = directionAt(ref, prevW);
  for (int i = 0; i < kSamples; ++i) {
    const long double w = kGrids.far[i];
    const Complex now = directionAt(ref, w);
    // The imaginary part vanishes both where the direction is positive and where it is negative.
    // The sign of the real part, tested after bisection, drops the second sort, which belongs to
    // negative K.
    if ((prev.imag() > 0) != (now.imag() > 0)) {
      long double a = prevW, b = w;
      for (int it = 0; it < 90; ++it) {
        const long double mid = (a + b) / 2;
        ((directionAt(ref, mid).imag() > 0) == (prev.imag() > 0) ? a : b) = mid;
      }
      const long double x = (a + b) / 2;
      if (directionAt(ref, x).real() > 0)
        out.push_back({static_cast<double>(x), static_cast<double>(axisGain(ref, x))});
    }
    prev = now;
    prevW = w;
  }
  return out;
}

// Maps to (-180, 180]. fmod leaves a value strictly between -360 and 360, so one shift is enough:
// 270 becomes -90 and -180 becomes 180.
double normalised(long double deg) {
  long double a = std::fmod(deg, 360.0L);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return static_cast<double>(a);
}

// Gives departures when own holds the poles and arrivals when it holds the zeros, as the angle
// condition has the same form with the roles swapped. For poles -1+j and -1-j, the upper one sees
// its conjugate at 90 degrees, so it departs at 180 - 90 = 90.
std::vector<RootAngle> referenceAngles(const std::vector<Root>& own, const std::vector<Root>& other,
                                       const std::vector<Root>& cancelled, bool negative) {
  std::vector<RootAngle> out;
  for (const Root& r : own) {
    if (r.value.imag() == 0) continue;
    long double total = negative ? 0 : 180;
    const Complex x(r.value.real(), r.value.imag());
    for (const Root& o : other) total += o.count * std::arg(x - Complex(o.value.real(), o.value.imag())) * 180 / kPi;
    for (const Root& o : own)
      if (o.value != r.value) total -= o.count * std::arg(x - Complex(o.value.real(), o.value.imag())) * 180 / kPi;
    RootAngle a{r.value, r.count, true, {}};
    // The total is normalised before dividing because compare matches angles by index. For a
    // double root, totals of 0 and 360 mean the same set, but undivided normalisation would list
    // it as 0, 180 in one case and 180, 0 in the other.
    for (int k = 0; k < r.count; ++k) a.anglesDeg.push_back(normalised((normalised(total) + 360.0L * k) / r.count));
    out.push_back(a);
  }
  // A complex root that cancelled completely on this side is still listed, without angles. If a
  // double pole loses one to a zero, departures show the pole left over with its angle, and
  // arrivals show an undefined entry of multiplicity 1.
  for (const Root& c : cancelled) {
    const bool remains = std::any_of(own.begin(), own.end(), [&c](const Root& r) { return r.value == c.value; });
    if (c.value.imag() != 0 && !remains) out.push_back({c.value, c.count, false, {}});
  }
  std::sort(out.begin(), out.end(), [](const RootAngle& a, const RootAngle& b) {
    return a.root.real() != b.root.real() ? a.root.real() < b.root.real() : a.root.imag() < b.root.imag();
  });
  return out;
}

// -------------------------------------------------------------- comparison

struct Tolerance {
  double position;  // relative to max(1, |value|)
  double gain;      // relative
  double angle;     // degrees
};

struct Tally {
  int systems = 0;
  int mismatches = 0;
  // Systems left out because rounding could merge or swap their roots. The double run counts its
  // own here as well.
  int unresolvableInFloat = 0;
  int alongAxis = 0;
};

// The bound is absolute below 1 and relative above it: with rel 1e-9, b = 200 allows 2e-7.
// Infinite segment ends need the exact comparison, because inf - inf is NaN.
bool near(double a, double b, double rel) {
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= rel * std::max(1.0, std::fabs(b));
}

bool sameAngle(double a, double b, double tol) {
  return std::fabs(normalised(a - b)) <= tol;
}

// The working of one system, done once for all three ways of giving it.
struct Expected {
  std::vector<RealSegment> segments;
  std::vector<BreakPoint> breaks;
  std::vector<AxisCrossing> crossings;
  std::vector<RootAngle> departures, arrivals;
};

// Break points are searched along the segments, so those come first. Swapping poles and zeros in
// the last call turns departures into arrivals.
Expected expectedOf(const Reference& ref) {
  Expected e;
  e.segments = referenceSegments(ref);
  e.breaks = referenceBreakPoints(ref, e.segments);
  e.crossings = referenceCrossings(ref);
  e.departures = referenceAngles(ref.poles, ref.zeros, ref.cancelled, ref.negative);
  e.arrivals = referenceAngles(ref.zeros, ref.poles, ref.cancelled, ref.negative);
  return e;
}

// Returns the name of the first mismatch, or an empty string on agreement.
std::string compare(const SketchRules& r, const Reference& ref, const Expected& e, const Tolerance& tol,
                    bool& skippedAxis) {
  if (r.status != SketchStatus::Ok) return "status";
  if (r.asymptotes.count != std::abs(ref.n - ref.m)) return "asymptote count";
  if (ref.n != ref.m) {
    // Three poles summing to -6 and no zeros give -6 / 3 = -2. With equal orders there are no
    // asymptotes, and the division would be by zero.
    const double centroid = static_cast<double>((ref.poleSum - ref.zeroSum) / (ref.n - ref.m));
    if (!near(r.asymptotes.centroid, centroid, tol.position)) return "centroid";
    // Three asymptotes of a positive ratio want 60, 180 and 300, and 300 matches a reported -60.
    // The tolerance is fixed because these angles depend on the orders and the sign, not on
    // rounded roots.
    for (int k = 0; k < r.asymptotes.count; ++k)
      if (!sameAngle(r.asymptotes.anglesDeg[k], ((ref.negative ? 0 : 180) + 360.0 * k) / r.asymptotes.count, 1e-9))
        return "asymptote angle";
  }
  const std::vector<RealSegment>& segments = e.segments;
  if (r.segments.size() != segments.size()) return "segment count";
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (!near(r.segments[i].from, segments[i].from, tol.position) || !near(r.segments[i].to, segments[i].to, tol.position))
      return "segment";
  std::vector<BreakPoint> listed = r.breakPoints;
  // An inflection has no sign change; it is checked on its own.
  std::erase_if(listed, [&ref](const BreakPoint& b) {
    // An inflection is removed when the slope is nearly zero there and has the same sign a small
    // step to each side. One that fails this stays in the list and shows up as a surplus break
    // point.
    const long double h = 1e-5L * std::max(1.0, std::fabs(b.sigma));
    return b.kind == BreakKind::Inflection && std::fabs(slopeOf(ref, b.sigma)) < 1e-6 &&
           (slopeOf(ref, b.sigma - h) > 0) == (slopeOf(ref, b.sigma + h) > 0);
  });
  const std::vector<BreakPoint>& breaks = e.breaks;
  if (listed.size() != breaks.size()) {
    std::string d = "break point count:";
    for (const BreakPoint& b : listed) d += " got " + std::to_string(b.sigma) + "/" + std::to_string(b.gain);
    for (const BreakPoint& b : breaks) d += " want " + std::to_string(b.sigma) + "/" + std::to_string(b.gain);
    return d;
  }
  for (std::size_t i = 0; i < breaks.size(); ++i)
    if (!near(listed[i].sigma, breaks[i].sigma, tol.position) || !near(listed[i].gain, breaks[i].gain, tol.gain) ||
        listed[i].kind != breaks[i].kind)
      return "break point";
  // A locus along the imaginary axis (all roots symmetric about it) has no
  // phase crossings to compare.
  skippedAxis = r.locusAlongImaginaryAxis;
  if (!skippedAxis) {
    const std::vector<AxisCrossing>& crossings = e.crossings;
    if (r.crossings.size() != crossings.size()) {
      std::string d = "crossing count:";
      for (const AxisCrossing& c : r.crossings) d += " got " + std::to_string(c.omega) + "/" + std::to_string(c.gain);
      for (const AxisCrossing& c : crossings) d += " want " + std::to_string(c.omega) + "/" + std::to_string(c.gain);
      return d;
    }
    for (std::size_t i = 0; i < crossings.size(); ++i)
      if (!near(r.crossings[i].omega, crossings[i].omega, tol.position) || !near(r.crossings[i].gain, crossings[i].gain, tol.gain))
        return "crossing";
  }
  for (int side = 0; side < 2; ++side) {
    const auto& got = side == 0 ? r.departures : r.arrivals;
    const auto& want = side == 0 ? e.departures : e.arrivals;
    if (got.size() != want.size()) return side == 0 ? "departure count" : "arrival count";
    // Roots with equal real parts may come in either order once rounded.
    for (const RootAngle& w : want) {
      // The sizes were found equal, so got is not empty whenever this loop runs and the iterator
      // can be dereferenced.
      const auto g = std::min_element(got.begin(), got.end(), [&w](const RootAngle& a, const RootAngle& b) {
        return std::abs(a.root - w.root) < std::abs(b.root - w.root);
      });
      if (std::abs(g->root - w.root) > tol.position * std::max(1.0, std::abs(w.root)) ||
          g->multiplicity != w.multiplicity || g->defined != w.defined ||
          g->anglesDeg.size() != w.anglesDeg.size())
        return side == 0 ? "departure root" : "arrival root";
      for (std::size_t k = 0; k < w.anglesDeg.size(); ++k)
        if (!sameAngle(g->anglesDeg[k], w.anglesDeg[k], tol.angle)) return side == 0 ? "departure" : "arrival";
    }
  }
  if (r.cancellations.size() != ref.cancelled.size()) return "cancellation count";
  return "";
}

// ------------------------------------------------------------ the variants

std::vector<long double> expanded(const Side& side) {
  // Coefficients with the highest power first, built by multiplying in one factor at a time. Lead
  // 2 with a real root -3 gives {2, 6}, and a pair -1+2j contributes s^2 + 2s + 5.
  std::vector<long double> c{static_cast<long double>(side.lead)};
  auto times = [&c](std::vector<long double> f) {
    std::vector<long double> out(c.size() + f.size() - 1, 0.0L);
    for (std::size_t i = 0; i < c.size(); ++i)
      for (std::size_t j = 0; j < f.size(); ++j) out[i + j] += c[i] * f[j];
    c = out;
  };
  for (double r : side.reals) times({1.0L, -static_cast<long double>(r)});
  for (std::complex<double> p : side.pairs) {
    const long double a = p.real(), b = p.imag();
    times({1.0L, -2 * a, a * a + b * b});
  }
  return c;
}

// T is the precision the coefficients are squeezed through before being widened back to double;
// error tells the factor how large that relative rounding is.
template <typename T>
OpenLoopFactor rounded(const Side& side, double error) {
  std::vector<double> c;
  for (long double v : expanded(side)) c.push_back(static_cast<T>(v));
  return OpenLoopFactor::fromCoefficients(c, error);
}

// Hands over the roots themselves, so no coefficient rounding comes in on the test's side.
SketchRules typed(const System& s) {
  const OpenLoopFactor n = OpenLoopFactor::fromRoots(s.num.lead, s.num.reals, s.num.pairs);
  const OpenLoopFactor d = OpenLoopFactor::fromRoots(s.den.lead, s.den.reals, s.den.pairs);
  return computeSketch(std::span(&n, 1), std::span(&d, 1));
}

template <typename T>
SketchRules unfactored(const System& s, double error) {
  const OpenLoopFactor n = rounded<T>(s.num, error);
  const OpenLoopFactor d = rounded<T>(s.den, error);
  return computeSketch(std::span(&n, 1), std::span(&d, 1));
}

// How far the roots of one side move, at most, when each coefficient moves
// by u of itself: (u sum|a_k||r|^k / |p^(q)(r)/q!|)^(1/q) for a q-fold root.
double rootMovement(const Side& side, double u) {
  const std::vector<long double> c = expanded(side);
  double worst = 0;
  for (const Root& r : rootsOf(side)) {
    const Complex x(r.value.real(), r.value.imag());
    std::vector<Complex> b(c.begin(), c.end());
    Complex t = 0;  // the Taylor coefficient p^(q)(r)/q!
    // Each pass of synthetic division leaves the remainder in the last place and the quotient
    // before it, so pass j yields p^(j)(r)/j!. For (s+1)^2 at -1 the remainders are 0, 0, 1 and
    // the size is 4, so u = 2^-24 moves the root by sqrt(4u) = 2^-11, about 5e-4.
    for (int j = 0; j <= r.count; ++j) {
      for (std::size_t i = 1; i < b.size(); ++i) b[i] += b[i - 1] * x;
      t = b.back();
      b.pop_back();
    }
    long double size = 0;
    for (long double a : c) size = size * std::abs(x) + std::fabs(a);
    worst = std::max(worst, static_cast<double>(std::pow(u * size / std::abs(t), 1.0L / r.count)));
  }
  return worst;
}

// The smallest distance between two different roots of the system.
double closestApart(const System& s) {
  std::vector<std::complex<double>> all;
  for (const Side* side : {&s.num, &s.den})
    for (const Root& r : rootsOf(*side)) all.push_back(r.value);
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (all[i] != all[j]) d = std::min(d, std::abs(all[i] - all[j]));
  return d;
}

// Fixed, so the system number in a failure message leads back to the same system when run with the
// same standard library.
constexpr unsigned kSeed = 20261222;

// Address-sanitized builds run slower and try fewer systems. The __has_feature test is nested
// because a preprocessor without it could not parse the call in a combined condition.
int systemsToTry() {
#if defined(__SANITIZE_ADDRESS__)
  return 250;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 250;
#else
  return 1200;
#endif
#else
  return 1200;
#endif
}

// Each system is drawn, worked out once from its roots, then compared up to three times. Failures
// are non-fatal, so one bad system does not hide later ones.
TEST(SketchProperty, RandomSystemsMatchTheWorkingFromTheirExactRoots) {
  std::mt19937 rng(kSeed);
  Tally typedTally, doubleTally, floatTally;
  for (int i = 0; i < systemsToTry(); ++i) {
    const System s = randomSystem(rng);
    const Reference ref = referenceOf(s);
    const Expected expected = expectedOf(ref);
    bool axis = false;
    auto check = [&](const SketchRules& r, const Tolerance& tol, Tally& t, const char* how) {
      ++t.systems;
      const std::string why = compare(r, ref, expected, tol, axis);
      if (axis) ++t.alongAxis;
      if (!why.empty()) {
        ++t.mismatches;
        std::string roots;
        for (const Side* side : {&s.num, &s.den}) {
          roots += side == &s.num ? " zeros" : " poles";
          for (double x : side->reals) roots += " " + std::to_string(x);
          for (auto p : side->pairs) roots += " (" + std::to_string(p.real()) + "," + std::to_string(p.imag()) + ")";
        }
        ADD_FAILURE() << how << " system " << i << ": " << why << " |" << roots << " lead " << s.num.lead;
      }
    };
    check(typed(s), {1e-9, 1e-8, 1e-6}, typedTally, "typed");
    // Rounded coefficients move the roots; the tolerance follows how far,
    // and a system whose roots the rounding could swap or merge is not one
    // the coefficients describe.
    auto rounding = [&](auto sketch, double u, Tally& t, const char* how) {
      const double movement = std::max(rootMovement(s.num, u), rootMovement(s.den, u));
      // Demands a thousandfold margin between root movement and root spacing. A double root moving
      // 5e-4 in float fails it against a neighbour 0.1 away (0.5 >= 0.1), while in double the same
      // root moves about 2e-8 and passes.
      if (movement * 1e3 >= closestApart(s)) return void(++t.unresolvableInFloat);
      // Allows a hundred times the estimated movement, with a floor for well-separated roots. A
      // movement of 2e-8 gives 2e-6 for positions, 2e-5 for gains and 2e-3 degrees for angles.
      const double rel = std::max(1e-9, 100 * movement);
      check(sketch(s, u), {rel, 10 * rel, std::max(1e-6, 1e3 * rel)}, t, how);
    };
    // 2^-53 and 2^-24 are the largest relative errors of rounding to nearest in double and float.
    rounding(unfactored<double>, 0x1p-53, doubleTally, "double");
    rounding(unfactored<float>, 0x1p-24, floatTally, "float");
  }
  EXPECT_GE(typedTally.systems, systemsToTry());
  RecordProperty("typed", typedTally.systems);
  RecordProperty("double", doubleTally.systems);
  RecordProperty("float", floatTally.systems);
  // Mismatches have already failed the test by now. The printout shows how many systems were
  // really compared, which a pass alone would not reveal if many were left out.
  std::printf(
      "mismatches/compared: typed %d/%d, double %d/%d (%d not separable), float %d/%d (%d not "
      "separable); along the imaginary axis %d\n",
      typedTally.mismatches, typedTally.systems, doubleTally.mismatches, doubleTally.systems,
      doubleTally.unresolvableInFloat, floatTally.mismatches, floatTally.systems,
      floatTally.unresolvableInFloat, typedTally.alongAxis);
}

}  // namespace
}  // namespace rl::sketch
