// The gains of interest of random systems against values worked out here,
// independently of the program, in quadruple precision: every listed break
// point, imaginary-axis crossing and damping-ratio crossing, and the traced
// vertex at each of them. The systems are typed as roots, as coefficients and
// as problem files (coefficients of four significant digits), with close,
// repeated and nearly cancelling roots and right-half-plane zeros, up to
// order 20. An event the single-precision data do not fix to a part in 10^9
// (one that a rounding of the data moves by more) is skipped and counted, and
// so is a system whose reference cannot resolve its roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "problem/gain_advice.h"
#include "problem/open_loop.h"
#include "problem/traced_open_loop.h"

namespace rl::problem {
namespace {

// ---- Quadruple-precision arithmetic, enough for polynomials and Newton ----

using Quad = __float128;

struct QComplex {
  Quad re = 0, im = 0;
};

QComplex operator+(QComplex a, QComplex b) { return {a.re + b.re, a.im + b.im}; }
QComplex operator-(QComplex a, QComplex b) { return {a.re - b.re, a.im - b.im}; }
QComplex operator*(QComplex a, QComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
QComplex operator*(Quad k, QComplex a) { return {k * a.re, k * a.im}; }
QComplex operator/(QComplex a, QComplex b) {
  const Quad d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
double modulus(QComplex a) {
  return std::hypot(static_cast<double>(a.re), static_cast<double>(a.im));
}
std::complex<double> inDouble(QComplex a) {
  return {static_cast<double>(a.re), static_cast<double>(a.im)};
}

// sqrt by Newton's method from the double value.
Quad squareRoot(Quad x) {
  if (x <= 0) return 0;
  Quad r = std::sqrt(static_cast<double>(x));
  for (int i = 0; i < 4; ++i) r = (r + x / r) / 2;
  return r;
}

// Polynomials highest power first; complex coefficients where a line's
// direction has been multiplied in.
using QPoly = std::vector<Quad>;
using QCPoly = std::vector<QComplex>;

QPoly times(const QPoly& a, const QPoly& b) {
  QPoly c(a.size() + b.size() - 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

QPoly minus(const QPoly& a, const QPoly& b) {
  const std::size_t n = std::max(a.size(), b.size());
  QPoly c(n, 0);
  for (std::size_t i = 0; i < a.size(); ++i) c[n - a.size() + i] += a[i];
  for (std::size_t i = 0; i < b.size(); ++i) c[n - b.size() + i] -= b[i];
  return c;
}

QPoly derivative(const QPoly& p) {
  QPoly d;
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    d.push_back(p[i] * static_cast<Quad>(p.size() - 1 - i));
  return d;
}

QComplex at(const QPoly& p, QComplex s) {
  QComplex v;
  for (Quad c : p) v = v * s + QComplex{c, 0};
  return v;
}

// p(r u) = A(r) + j B(r): the real and imaginary parts of the coefficients
// of p with u^k multiplied into each.
void alongLine(const QPoly& p, QComplex u, QPoly& a, QPoly& b) {
  a.assign(p.size(), 0);
  b.assign(p.size(), 0);
  QComplex power{1, 0};
  for (std::size_t k = 0; k < p.size(); ++k) {
    const std::size_t i = p.size() - 1 - k;
    a[i] = p[i] * power.re;
    b[i] = p[i] * power.im;
    power = power * u;
  }
}

// ---- Roots: Aberth's iteration in double, then Newton in quadruple ----

std::vector<std::complex<double>> aberth(const std::vector<double>& p) {
  const std::size_t n = p.size() - 1;
  double radius = 0.0;
  for (std::size_t i = 1; i <= n; ++i)
    radius = std::max(radius, std::pow(std::fabs(p[i] / p[0]), 1.0 / static_cast<double>(i)));
  std::vector<std::complex<double>> z(n);
  for (std::size_t k = 0; k < n; ++k)
    z[k] = std::polar(radius * 1.1 + 1e-3, 6.283185307179586 * (k + 0.25) / n + 0.4);
  auto eval = [&](std::complex<double> s, std::complex<double>& d) {
    std::complex<double> v = 0.0;
    d = 0.0;
    for (double c : p) d = d * s + v, v = v * s + c;
    return v;
  };
  for (int iter = 0; iter < 300; ++iter) {
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      std::complex<double> d;
      const std::complex<double> f = eval(z[i], d);
      if (f == 0.0) continue;
      const std::complex<double> ratio = f / d;
      std::complex<double> sum = 0.0;
      for (std::size_t j = 0; j < n; ++j)
        if (j != i) sum += 1.0 / (z[i] - z[j]);
      const std::complex<double> step = ratio / (1.0 - ratio * sum);
      z[i] -= step;
      largest = std::max(largest, std::abs(step) / std::max(1.0, std::abs(z[i])));
    }
    if (largest < 1e-15) break;
  }
  return z;
}

// Newton's method on p from z, in quadruple precision.
QComplex polished(const QPoly& p, QComplex z) {
  const QPoly d = derivative(p);
  for (int i = 0; i < 40; ++i) {
    const QComplex f = at(p, z);
    const QComplex slope = at(d, z);
    if (slope.re == 0 && slope.im == 0) break;
    const QComplex step = f / slope;
    z = z - step;
    if (modulus(step) <= 1e-30 * std::max(1.0, modulus(z))) break;
  }
  return z;
}

struct RootSet {
  std::vector<QComplex> roots;
  bool resolved = true;  // every root simple and polished to its own place
};

RootSet rootsOf(QPoly p) {
  // Leading terms that cancel exactly but for rounding (the line equation of
  // N and D of one order) are zero.
  double largest = 0.0;
  for (Quad c : p) largest = std::max(largest, std::fabs(static_cast<double>(c)));
  while (!p.empty() && std::fabs(static_cast<double>(p.front())) <= 1e-28 * largest)
    p.erase(p.begin());
  RootSet out;
  // Zero roots split off exactly.
  while (p.size() > 1 && p.back() == 0) {
    p.pop_back();
    out.roots.push_back({0, 0});
  }
  if (out.roots.size() > 1) out.resolved = false;
  if (p.size() < 2) return out;
  std::vector<double> d;
  for (Quad c : p) d.push_back(static_cast<double>(c));
  std::vector<QComplex> found;
  for (std::complex<double> z : aberth(d)) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) out.resolved = false;
    found.push_back(polished(p, {z.real(), z.imag()}));
    // A root whose residual is not down to quadruple rounding was not found.
    double terms = 0.0;
    for (Quad c : p) terms = terms * modulus(found.back()) + std::fabs(static_cast<double>(c));
    if (!(modulus(at(p, found.back())) <= 1e-26 * terms)) out.resolved = false;
  }
  double size = 1e-300;
  for (const QComplex& z : found) size = std::max(size, modulus(z));
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::size_t j = i + 1; j < found.size(); ++j)
      if (modulus(found[i] - found[j]) <= 1e-12 * size) out.resolved = false;
  out.roots.insert(out.roots.end(), found.begin(), found.end());
  return out;
}

bool isReal(const QComplex& z) {
  return std::fabs(static_cast<double>(z.im)) <= 1e-20 * std::max(1.0, modulus(z));
}

// ---- The events of 1 + K N/D = 0, worked out from N and D ----

enum class Kind { Break, Crossing, Damping707, Damping05 };
constexpr std::array<Kind, 4> kKinds = {Kind::Break, Kind::Crossing, Kind::Damping707,
                                        Kind::Damping05};

struct Event {
  Kind kind;
  double gain;
  std::complex<double> s;
  QComplex exact;  // the root of the event's equation (sigma, omega or r)
};

struct Problem {
  QPoly num, den;
};

// Sum of |coefficient| |s|^power over the terms of p.
double termSize(const QPoly& p, double r) {
  double size = 0.0;
  for (Quad c : p) size = size * r + std::fabs(static_cast<double>(c));
  return size;
}

// Where D(s) is zero to quadruple rounding, s is a pole: a root of the
// break-point equation at a multiple pole has K = 0, whatever the rounding
// of D leaves.
constexpr double kPoleResidual = 1e-28;

// K = -D(s)/N(s) when it is real and positive; 0 otherwise.
double realGain(const Problem& p, QComplex s) {
  const QComplex n = at(p.num, s);
  if (modulus(n) == 0.0) return 0.0;
  const QComplex d = at(p.den, s);
  if (modulus(d) <= kPoleResidual * termSize(p.den, modulus(s))) return 0.0;
  const QComplex k = QComplex{0, 0} - d / n;
  const double re = static_cast<double>(k.re);
  if (!(re > 0.0) || !std::isfinite(re) || std::fabs(static_cast<double>(k.im)) > 1e-18 * re)
    return 0.0;
  return re;
}

QComplex directionOf(Kind kind) {
  if (kind == Kind::Crossing) return {0, 1};
  const Quad zeta = kind == Kind::Damping707 ? Quad(707) / 1000 : Quad(1) / 2;
  return {-zeta, squareRoot(1 - zeta * zeta)};
}

// The equation whose positive real roots are the events of a kind: the
// numerator of dK/ds on the real axis, or Im(D conj N) along a line.
QPoly equationOf(const Problem& p, Kind kind) {
  if (kind == Kind::Break)
    return minus(times(p.num, derivative(p.den)), times(derivative(p.num), p.den));
  QPoly na, nb, da, db;
  const QComplex u = directionOf(kind);
  alongLine(p.num, u, na, nb);
  alongLine(p.den, u, da, db);
  QPoly q = minus(times(db, na), times(da, nb));
  if (!q.empty()) q.pop_back();  // a zero constant term: r divides q
  return q;
}

QComplex pointOf(Kind kind, QComplex root) {
  if (kind == Kind::Break) return {root.re, 0};
  return root.re * directionOf(kind);
}

bool identicallyZero(const QPoly& q) {
  return std::all_of(q.begin(), q.end(), [](Quad c) { return c == 0; });
}

struct Reference {
  std::vector<Event> events;
  bool resolved = true;
  bool alongAxis = false;  // the crossing equation vanishes identically
};

Reference referenceOf(const Problem& p) {
  Reference ref;
  for (Kind kind : kKinds) {
    const QPoly q = equationOf(p, kind);
    if (identicallyZero(q)) {
      if (kind == Kind::Crossing) ref.alongAxis = true;
      continue;
    }
    const RootSet roots = rootsOf(q);
    ref.resolved = ref.resolved && roots.resolved;
    for (const QComplex& root : roots.roots) {
      if (!isReal(root)) continue;
      if (kind != Kind::Break && !(root.re > 0)) continue;
      const QComplex s = pointOf(kind, {root.re, 0});
      const double gain = realGain(p, s);
      if (gain > 0.0) ref.events.push_back({kind, gain, inDouble(s), {root.re, 0}});
    }
  }
  // The origin is a crossing at K = -D(0)/N(0) when that is positive.
  const double origin = realGain(p, {0, 0});
  if (origin > 0.0 && !ref.alongAxis) ref.events.push_back({Kind::Crossing, origin, 0.0, {0, 0}});
  return ref;
}

// The relative move of the event's gain when the data are moved by the
// perturbed problem: Newton on its equation from the event's root.
double movement(const Problem& perturbed, const Event& e) {
  if (e.exact.re == 0 && e.kind == Kind::Crossing) {
    const double k = realGain(perturbed, {0, 0});
    return std::fabs(k - e.gain) / e.gain;
  }
  const QPoly q = equationOf(perturbed, e.kind);
  const QComplex root = polished(q, e.exact);
  if (!isReal(root)) return 1.0;
  const double k = realGain(perturbed, pointOf(e.kind, {root.re, 0}));
  return k > 0.0 ? std::fabs(k - e.gain) / e.gain : 1.0;
}

// ---- Random systems ----

enum class Entry { Roots, Coefficients, ProblemFile };

struct Side {
  float lead = 1.0f;
  std::vector<float> reals;
  std::vector<std::complex<float>> pairs;
  int order() const { return static_cast<int>(reals.size() + 2 * pairs.size()); }
};

struct System {
  Entry entry = Entry::Roots;
  const char* shape = "";
  // Repeated and nearly cancelling roots make every computation of the
  // events ill-conditioned: their mismatches are reported, not failed.
  bool wellConditioned = true;
  Side num, den;
};

QPoly fromRoots(const Side& side) {
  QPoly p{static_cast<Quad>(side.lead)};
  for (float r : side.reals) p = times(p, {1, -static_cast<Quad>(r)});
  for (std::complex<float> z : side.pairs) {
    const Quad re = z.real(), im = z.imag();
    p = times(p, {1, -2 * re, re * re + im * im});
  }
  return p;
}

// v to four significant digits, as a problem file stores it.
float fourDigits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3E", v);
  return static_cast<float>(std::strtod(text, nullptr));
}

// The coefficients the data hold: single-precision values of the expanded
// roots, or of their four significant digits.
std::vector<float> coefficientsOf(const Side& side, Entry entry) {
  std::vector<float> out;
  for (Quad c : fromRoots(side)) {
    const double d = static_cast<double>(c);
    out.push_back(entry == Entry::ProblemFile ? fourDigits(d) : static_cast<float>(d));
  }
  return out;
}

sketch::OpenLoopFactor factorOf(const Side& side, Entry entry) {
  if (entry == Entry::Roots) {
    std::vector<double> reals(side.reals.begin(), side.reals.end());
    std::vector<std::complex<double>> pairs(side.pairs.begin(), side.pairs.end());
    return sketch::OpenLoopFactor::fromRoots(side.lead, reals, pairs);
  }
  const std::vector<float> c = coefficientsOf(side, entry);
  return sketch::OpenLoopFactor::fromCoefficients({c.begin(), c.end()}, kFloatCoefficientError);
}

Problem problemOf(const System& s) {
  if (s.entry == Entry::Roots) return {fromRoots(s.num), fromRoots(s.den)};
  Problem p;
  for (float c : coefficientsOf(s.num, s.entry)) p.num.push_back(c);
  for (float c : coefficientsOf(s.den, s.entry)) p.den.push_back(c);
  return p;
}

// The data moved by a relative 2^-24 each, with random signs: coefficients,
// or roots as typed.
Problem perturbedProblemOf(const System& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> sign(0, 1);
  const Quad u = Quad(1) / 16777216;
  auto nudge = [&](Quad v) { return v * (1 + (sign(rng) != 0 ? u : -u)); };
  Problem p = problemOf(s);
  if (s.entry != Entry::Roots) {
    for (QPoly* q : {&p.num, &p.den})
      for (Quad& c : *q) c = nudge(c);
    return p;
  }
  auto moved = [&](const Side& side) {
    QPoly q{static_cast<Quad>(side.lead)};
    for (float r : side.reals) q = times(q, {1, -nudge(r)});
    for (std::complex<float> z : side.pairs) {
      const Quad re = nudge(z.real()), im = nudge(z.imag());
      q = times(q, {1, -2 * re, re * re + im * im});
    }
    return q;
  };
  return {moved(s.num), moved(s.den)};
}

float uniform(std::mt19937& rng, double lo, double hi) {
  return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng));
}

void addRoots(Side& side, int order, std::mt19937& rng, double rightmost) {
  while (side.order() + 2 <= order && uniform(rng, 0, 1) < 0.4)
    side.pairs.emplace_back(uniform(rng, -10.0, rightmost), uniform(rng, 0.2, 8.0));
  while (side.order() < order) side.reals.push_back(uniform(rng, -10.0, rightmost));
}

System randomSystem(std::mt19937& rng, int index) {
  System s;
  s.entry = static_cast<Entry>(index % 3);
  std::uniform_int_distribution<int> denOrder(1, 20);
  const int n = denOrder(rng);
  const int m = std::uniform_int_distribution<int>(0, std::min(n, 8))(rng);
  s.den.lead = 1.0f;
  s.num.lead = uniform(rng, 0.5, 20.0);
  const int shape = (index / 3) % 6;
  addRoots(s.den, n, rng, 1.0);
  addRoots(s.num, m, rng, shape == 1 ? 5.0 : -0.2);
  s.shape = "plain";
  if (shape == 1) s.shape = "right-half-plane zeros";
  if (shape == 2 && !s.den.reals.empty()) {
    s.shape = "close poles";
    s.den.reals.back() = s.den.reals.front() + uniform(rng, 1e-3, 1e-2);
  }
  if (shape == 3 && s.den.reals.size() >= 2) {
    s.shape = "repeated poles";
    s.wellConditioned = false;
    s.den.reals.back() = s.den.reals.front();
  }
  if (shape == 4 && !s.num.reals.empty() && !s.den.reals.empty()) {
    s.shape = "nearly cancelling";
    s.wellConditioned = false;
    s.num.reals.back() = s.den.reals.front() + uniform(rng, 1e-5, 1e-4);
  }
  if (shape == 5) s.shape = "complex-heavy";
  return s;
}

// ---- What the program lists and traces ----

struct Listed {
  Kind kind;
  double gain;
  std::complex<double> s;
};

std::vector<Listed> listedEvents(const sketch::SketchRules& r) {
  std::vector<Listed> out;
  for (const auto& b : r.breakPoints) out.push_back({Kind::Break, b.gain, {b.sigma, 0.0}});
  for (const auto& c : r.crossings) out.push_back({Kind::Crossing, c.gain, {0.0, c.omega}});
  for (const auto& d : r.dampingCrossings)
    out.push_back({d.zeta == 0.5 ? Kind::Damping05 : Kind::Damping707, d.gain, d.s});
  return out;
}

bool agree(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }

bool samePoint(std::complex<double> a, std::complex<double> b, double scale, double rel) {
  return std::abs(a - b) <= rel * std::max(std::abs(b), 1e-3 * scale);
}

struct Tally {
  int systems = 0, unresolved = 0, alongAxis = 0;
  int checked = 0, checkedLoosely = 0, undetermined = 0, besideMerged = 0;
  int verticesChecked = 0, mismatches = 0, reported = 0;
};

// An event a rounding of the data moves by at most this, relative, is fixed
// by the data and checked to it.
constexpr double kFixed = 1e-9;
// One it moves by more is checked to this many times its movement ...
constexpr double kMargin = 20.0;
// ... unless it moves by more than this: then the data hardly fix it.
constexpr double kLooselyFixed = 1e-4;
// Every listed event is one of the reference's to this, or to its margin.
constexpr double kLoose = 1e-6;

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Break:
      return "break point";
    case Kind::Crossing:
      return "crossing";
    case Kind::Damping707:
      return "damping 0.707";
    case Kind::Damping05:
      return "damping 0.5";
  }
  return "";
}

bool hasMultipleRoot(const sketch::SketchRules& r) {
  for (const auto* list : {&r.poles, &r.zeros})
    for (std::size_t i = 1; i < list->size(); ++i)
      if ((*list)[i] == (*list)[i - 1]) return true;
  return false;
}

double scaleOf(const sketch::SketchRules& r) {
  double s = 1.0;
  for (const auto* list : {&r.poles, &r.zeros})
    for (const auto& z : *list) s = std::max(s, std::abs(z));
  return s;
}

// Compares one system; the reasons for any mismatch, empty when none.
std::string checkSystem(const System& sys, std::mt19937& rng, bool traceIt, Tally& tally) {
  ++tally.systems;
  const sketch::OpenLoopFactor one = sketch::OpenLoopFactor::fromRoots(1.0, {}, {});
  const TraceInput in = traceInputOf({factorOf(sys.num, sys.entry), one},
                                     {factorOf(sys.den, sys.entry), one});
  const sketch::SketchRules rules = sketch::computeSketch(in.numFactors, in.denFactors);
  if (rules.status != sketch::SketchStatus::Ok || rules.branches == 0) return {};
  if (!rules.cancellations.empty()) {
    ++tally.unresolved;  // cancelled roots: the listing is that of another open loop
    return {};
  }
  const Problem p = problemOf(sys);
  const Reference ref = referenceOf(p);
  if (!ref.resolved) {
    ++tally.unresolved;
    return {};
  }
  if (ref.alongAxis) ++tally.alongAxis;
  const Problem perturbed = perturbedProblemOf(sys, rng);
  const double scale = scaleOf(rules);
  const std::vector<Listed> listed = listedEvents(rules);
  const bool merged = hasMultipleRoot(rules) && sys.entry != Entry::Roots;
  std::string why;
  std::vector<const Listed*> determined;
  std::vector<double> moves;
  for (const Event& e : ref.events) moves.push_back(movement(perturbed, e));
  for (std::size_t i = 0; i < ref.events.size(); ++i) {
    const Event& e = ref.events[i];
    if (e.kind == Kind::Crossing && ref.alongAxis) continue;
    // Checked to 1e-9 where a rounding of the data moves the event by less,
    // otherwise to what the data fix; skipped where they hardly fix it.
    const double moved = moves[i];
    if (moved > kLooselyFixed) {
      ++tally.undetermined;
      continue;
    }
    // A break point beside roots of the data the rules merge into one
    // multiple root (close ones the coefficients cannot separate) is not
    // theirs: they take the open loop with the multiple root.
    if (e.kind == Kind::Break && merged) {
      ++tally.besideMerged;
      continue;
    }
    ++(moved <= kFixed ? tally.checked : tally.checkedLoosely);
    const double tol = std::max(kFixed, kMargin * moved);
    const Listed* match = nullptr;
    for (const Listed& l : listed)
      if (l.kind == e.kind && agree(l.gain, e.gain, tol) && samePoint(l.s, e.s, scale, tol))
        match = &l;
    if (match == nullptr) {
      char text[160];
      std::snprintf(text, sizeof text, " missing %s K=%.12g s=%.9g%+.9gj;", kindName(e.kind),
                    e.gain, e.s.real(), e.s.imag());
      why += text;
    } else {
      determined.push_back(match);
    }
  }
  // Nothing listed that the reference does not have, to what the data fix.
  for (const Listed& l : listed) {
    if (l.kind == Kind::Crossing && ref.alongAxis) continue;
    bool known = l.kind == Kind::Break && merged;
    for (std::size_t i = 0; i < ref.events.size() && !known; ++i) {
      const Event& e = ref.events[i];
      // One the data hardly fix may be listed anywhere near its place.
      if (e.kind == l.kind && moves[i] > kLooselyFixed) known = true;
      const double tol = std::max(kLoose, kMargin * moves[i]);
      known = known ||
              (e.kind == l.kind && agree(l.gain, e.gain, tol) && samePoint(l.s, e.s, scale, tol));
    }
    if (!known) {
      char text[160];
      std::snprintf(text, sizeof text, " extra %s K=%.12g s=%.9g%+.9gj;", kindName(l.kind), l.gain,
                    l.s.real(), l.s.imag());
      why += text;
    }
  }
  if (!traceIt || !why.empty()) return why;
  // The traced vertex at each determined event's gain lies on its point.
  const trace::Trace t = traceOf(in, &rules);
  if (t.status != trace::TraceStatus::Ok) return " not traced;";
  for (const Listed* l : determined) {
    if (l->gain > t.finalGain) continue;
    bool found = false;
    for (const trace::Branch& b : t.branches)
      for (const trace::Vertex& v : b)
        if (v.gain == l->gain && (v.s == l->s || v.s == std::conj(l->s))) found = true;
    ++tally.verticesChecked;
    if (!found) {
      char text[160];
      std::snprintf(text, sizeof text, " no vertex at %s K=%.12g;", kindName(l->kind), l->gain);
      why += text;
    }
  }
  return why;
}

std::string describe(const System& s) {
  static const char* const entries[] = {"roots", "coefficients", "problem file"};
  std::string text = std::string(entries[static_cast<int>(s.entry)]) + ", " + s.shape + ":";
  for (const Side* side : {&s.num, &s.den}) {
    text += side == &s.num ? " zeros" : " | poles";
    for (float r : side->reals) text += " " + std::to_string(r);
    for (auto z : side->pairs)
      text += " (" + std::to_string(z.real()) + "," + std::to_string(z.imag()) + ")";
  }
  return text + " | gain term " + std::to_string(s.num.lead);
}

void runSystems(int count, int traceEvery, unsigned seed) {
  std::mt19937 rng(seed);
  Tally tally;
  for (int i = 0; i < count; ++i) {
    const System s = randomSystem(rng, i);
    const std::string why = checkSystem(s, rng, i % traceEvery == 0, tally);
    if (why.empty()) continue;
    if (!s.wellConditioned) {
      ++tally.reported;
      std::printf("ill-conditioned system %d (%s):%s\n", i, describe(s).c_str(), why.c_str());
      continue;
    }
    ++tally.mismatches;
    ADD_FAILURE() << "system " << i << " (" << describe(s) << "):" << why;
  }
  std::printf(
      "%d systems: %d events checked to 1e-9, %d to what the data fix, %d traced vertices "
      "checked; skipped: %d events a rounding of the data moves by over 1e-4, %d break "
      "points of coefficients whose close roots the rules merge, %d systems with roots the "
      "reference cannot resolve or that cancel; %d with the locus along the imaginary axis; "
      "%d mismatches, %d on ill-conditioned systems reported above\n",
      tally.systems, tally.checked, tally.checkedLoosely, tally.verticesChecked,
      tally.undetermined, tally.besideMerged, tally.unresolved, tally.alongAxis,
      tally.mismatches, tally.reported);
  EXPECT_GT(tally.checked + tally.checkedLoosely, count);
}

// A thousand systems, every tenth of them traced.
TEST(GainsOfInterestProperty, ListedAndTracedEventsAreTheExactOnes) {
  runSystems(1000, 10, 20261225u);
}

// Ten times as many, every one traced: run by hand with
// --gtest_also_run_disabled_tests.
TEST(GainsOfInterestProperty, DISABLED_TenThousandSystemsAllTraced) {
  runSystems(10000, 1, 7u);
}

}  // namespace
}  // namespace rl::problem
