// The stepping of the tracer: from the open-loop poles, one gain step at a
// time, each step taken only when the roots it gives continue the branches
// without doubt, otherwise halved.
#include "trace/locus_trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sketch/polynomial_roots.h"
#include "sketch/sketch_rules.h"
#include "trace/trace_parts.h"

namespace rl::trace {
namespace {

// The region in which branches are followed closely, in spreads of the
// poles and zeros about their centre.
constexpr double kRegionSpreads = 4.0;
// How near a branch must come to its zero to count as arrived, in spreads.
constexpr double kZeroReachSpreads = 0.005;
// Roots closer than this many spreads are one multiple root.
constexpr double kCoincidentSpreads = 1e-6;
// A root that rounding could misplace by more than this many step bounds is
// not held to the step bound.
constexpr double kUnresolvedStepBounds = 0.1;
// Polished roots closer than this many spreads are left to the solver, which
// can tell a multiple root from a close pair.
constexpr double kSeparateSpreads = 1e-5;
// The hard cap is at least this many edge gains.
constexpr double kEdgeGains = 1e3;
// A step taken at once grows twice, or this much when no branch is left in
// the region but those arrived at their zeros: there nothing is checked
// against the step bound and the roots only spread.
constexpr double kOutsideGrowth = 8.0;
// A step ending within this fraction below a key gain ends at it.
constexpr double kKeyGainReach = 1e-9;
// How near a key event's point a root must be to be put on it, in spreads
// or in rounding reaches of the root.
constexpr double kEventSpreads = 1e-4;
constexpr double kEventReaches = 4.0;
// The first step, and the start of an improper locus, in gain scales.
constexpr double kFirstStepScales = 1e-6;
// Steps below this fraction of the gain reached are no longer halved.
constexpr double kSmallestRelativeStep = 1e-13;
// The predictor extrapolates at most this many last steps ahead.
constexpr double kLongestPrediction = 4.0;
// D + K N is taken as exact at every step, so that the roots found are those
// of the traced polynomial and not a multiple root merged from a close pair.
constexpr double kExactCoefficients = 0.0;

std::vector<double> withoutLeadingZeros(std::span<const double> p) {
  std::size_t i = 0;
  while (i < p.size() && p[i] == 0.0) ++i;
  return {p.begin() + static_cast<std::ptrdiff_t>(i), p.end()};
}

// The box around the poles, the zeros and the asymptotes' centroid.
void placeRegion(const sketch::SketchRules& r, Trace& t) {
  std::vector<std::complex<double>> pts = r.poles;
  pts.insert(pts.end(), r.zeros.begin(), r.zeros.end());
  if (r.asymptotes.count > 0) pts.emplace_back(r.asymptotes.centroid, 0.0);
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  if (!pts.empty()) x0 = x1 = pts[0].real(), y0 = y1 = pts[0].imag();
  for (const auto& p : pts) {
    x0 = std::min(x0, p.real()), x1 = std::max(x1, p.real());
    y0 = std::min(y0, p.imag()), y1 = std::max(y1, p.imag());
  }
  t.regionCentre = {(x0 + x1) / 2.0, (y0 + y1) / 2.0};
  double spread = std::max(x1 - x0, y1 - y0);
  // One point, or all at one place: the size comes from where it is.
  if (!(spread > 1e-9 * std::abs(t.regionCentre))) spread = std::max(std::abs(t.regionCentre), 1.0);
  t.spread = spread;
  t.regionRadius = kRegionSpreads * spread;
  t.zeroReach = kZeroReachSpreads * spread;
}

// The gain at which K N and D are of one size at the edge of the region.
double gainScale(const Trace& t) {
  const double r = std::abs(t.regionCentre) + t.spread;
  const double g = termSize(t.den, r) / termSize(t.num, r);
  return std::isfinite(g) && g > 0.0 ? g : 1.0;
}

// The gain at which K N and D are of one size on the region's edge: far
// enough past it every branch bound for infinity has left the region, which
// at a high order takes a gain many decades above the gain scale.
double edgeGain(const Trace& t) {
  const double r = std::abs(t.regionCentre) + t.regionRadius;
  const double g = termSize(t.den, r) / termSize(t.num, r);
  return std::isfinite(g) && g > 0.0 ? g : 0.0;
}

std::vector<double> distinctGains(const std::vector<KeyEvent>& events) {
  std::vector<double> g;
  for (const KeyEvent& e : events) g.push_back(e.gain);
  g.erase(std::unique(g.begin(), g.end()), g.end());
  return g;
}

// The largest gain of a key event inside the region: the trace goes on at
// least that far. One outside the region is off every picture and is a
// vertex only when the trace gets there anyway.
double lastGainInside(const std::vector<KeyEvent>& events, const Trace& t) {
  double last = 0.0;
  for (const KeyEvent& e : events)
    if (std::abs(e.s - t.regionCentre) <= t.regionRadius) last = std::max(last, e.gain);
  return last;
}

// One traced locus in the making.
class Stepper {
 public:
  Stepper(Trace& t, const sketch::SketchRules& rules, const TraceSettings& s)
      : t_(t), zeros_(rules.zeros), scale_(gainScale(t)) {
    cap_ = std::max(s.capFactor * scale_, kEdgeGains * edgeGain(t));
    lastKeyGain_ = lastGainInside(t.keyEvents, t);
    cap_ = std::max(cap_, 10.0 * lastKeyGain_);
    match_ = {t.regionCentre, t.regionRadius, t.stepBound, kCoincidentSpreads * t.spread,
              kUnresolvedStepBounds * t.stepBound};
    const double orderSquared =
        std::pow(static_cast<double>(std::max(t.num.size(), t.den.size())), 2.0);
    solvesAllowed_ = static_cast<int>(std::max(100.0, s.stepWork / orderSquared));
    solverCallsAllowed_ = static_cast<int>(std::max(20.0, s.solverWork / orderSquared));
  }

  bool workLeft() const { return solves_ < solvesAllowed_ && solverCalls_ < solverCallsAllowed_; }

  bool start(std::size_t branches) {
    // With N of higher order than D, some branches start at infinity: the
    // trace begins just above 0, where all of them are finite.
    gain_ = t_.num.size() > t_.den.size() ? kFirstStepScales * scale_ : 0.0;
    roots_ = closedLoopRoots(t_.num, t_.den, gain_, kExactCoefficients);
    if (roots_.size() != branches) return false;
    reach_ = roundingReach(closedLoop(t_.num, t_.den, gain_), roots_, smallReach());
    t_.branches.assign(branches, {});
    record();
    return true;
  }

  void run() {
    double h = firstStep_ = firstStep();
    while (!arrived()) {
      if (gain_ >= cap_ || !workLeft()) {
        t_.capped = true;
        t_.outOfWork = !workLeft();
        break;
      }
      if (!advance(h)) {
        t_.capped = true;
        t_.outOfWork = !workLeft();
        break;
      }
    }
    t_.finalGain = gain_;
  }

 private:
  // Takes one step of at most h (clipped at the next key gain and the cap),
  // halving it until the roots continue the branches; h grows after a step
  // taken at once. False when no step could be taken at all.
  bool advance(double& h) {
    bool halved = false;
    for (;;) {
      const double target = nextGain(h);
      const bool clipped = target < gain_ + h;
      const double step = target - gain_;
      const Roots guess = predicted(step);
      const Roots found = rootsNear(target, guess);
      lastFound_ = found;
      ++solves_;
      const std::vector<double> reach = roundingReach(closedLoop(t_.num, t_.den, target), found, smallReach());
      std::optional<Roots> next = matchRoots(roots_, reach_, guess, found, reach, match_);
      // Relative to the gain reached, not the gain scale: a locus whose gains
      // span many decades would otherwise pair roots unchecked over steps
      // that move them across the region.
      // From K = 0, relative to the first step: a high order moves its
      // roots a step bound at a gain far below the gain scale, and so can
      // the first key gain lie.
      const double first = firstStep_;
      const double base = gain_ > 0.0 ? gain_
                          : t_.keyGains.empty() ? first
                                                : std::min(first, t_.keyGains.front());
      const bool smallest = step <= kSmallestRelativeStep * base;
      if (!next && smallest && found.size() == roots_.size()) next = pairNearest(guess, found);
      if (next) {
        take(target, *next, reach);
        if (!halved && !clipped) h *= onlyOutside() ? kOutsideGrowth : 2.0;
        return true;
      }
      if (smallest || !workLeft()) return false;
      h = step / 2.0;
      halved = true;
    }
  }

  // The roots at `gain`, polished from the guesses where that works and
  // otherwise found by the solver.
  Roots rootsNear(double gain, const Roots& guess) const {
    const std::vector<double> c = closedLoop(t_.num, t_.den, gain);
    const double separation = kSeparateSpreads * t_.spread;
    if (auto polished = polishRoots(c, guess, separation)) return *polished;
    if (solverCalls_ >= solverCallsAllowed_) return {};
    ++solverCalls_;
    return closedLoopRoots(t_.num, t_.den, gain, kExactCoefficients);
  }

  double nextGain(double h) const {
    double target = std::min(gain_ + h, cap_);
    const auto key = std::upper_bound(t_.keyGains.begin(), t_.keyGains.end(), gain_);
    // A step that would stop a rounding short of the key gain takes it.
    if (key != t_.keyGains.end() && target > *key * (1.0 - kKeyGainReach)) target = *key;
    return target;
  }

  bool coincidesWithAnother(const Roots& r, std::size_t i) const {
    for (std::size_t j = 0; j < r.size(); ++j)
      if (j != i && std::abs(r[j] - r[i]) <= match_.coincident) return true;
    return false;
  }

  // Where each branch is expected after a step: straight on from the last
  // step, except where branches meet, whose way out is not the way in.
  Roots predicted(double step) const {
    if (older_.empty() || !(lastStep_ > 0.0)) return roots_;
    const double ahead = std::min(step / lastStep_, kLongestPrediction);
    Roots p = roots_;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (coincidesWithAnother(roots_, i) || coincidesWithAnother(older_, i)) continue;
      p[i] += (roots_[i] - older_[i]) * ahead;
    }
    return p;
  }

  // `found` and `reach` are the roots as found and their reaches; next is
  // found matched to the branches.
  void take(double gain, const Roots& next, const std::vector<double>& reach = {}) {
    older_ = roots_;
    lastStep_ = gain - gain_;
    roots_ = next;
    gain_ = gain;
    reach_ = reach.size() == next.size() ? reorderedReach(next, reach)
                                          : roundingReach(closedLoop(t_.num, t_.den, gain_), roots_, smallReach());
    if (placeOnKeyEvents()) reach_ = roundingReach(closedLoop(t_.num, t_.den, gain_), roots_, smallReach());
    record();
  }

  // The reaches of `found`, in the order of `next`, which holds the same
  // roots matched to the branches.
  std::vector<double> reorderedReach(const Roots& next, const std::vector<double>& reach) const {
    std::vector<double> out(next.size(), std::numeric_limits<double>::infinity());
    std::vector<bool> used(next.size(), false);
    for (std::size_t i = 0; i < next.size(); ++i)
      for (std::size_t j = 0; j < lastFound_.size(); ++j)
        if (!used[j] && lastFound_[j] == next[i]) {
          out[i] = reach[j];
          used[j] = true;
          break;
        }
    return out;
  }

  // A reach this small decides nothing: roots that close are one multiple
  // root already, and a branch that well placed is held to the step bound.
  double smallReach() const { return 0.5 * match_.coincident; }

  // The first step: a millionth of the gain scale, or less where a pole
  // moves a step bound sooner (to first order by K N(p)/D'(p)), as every
  // pole of a high order does long before the gain scale.
  double firstStep() const {
    double h = kFirstStepScales * scale_;
    for (const auto& p : roots_) {
      const double moves = std::abs(evaluate(t_.num, p) / derivativeAt(t_.den, p));
      if (moves > 0.0 && std::isfinite(moves)) h = std::min(h, t_.stepBound / moves);
    }
    return h;
  }

  // No branch inside the region but those arrived at their zeros.
  bool onlyOutside() const {
    for (const auto& r : roots_) {
      if (std::abs(r - t_.regionCentre) > t_.regionRadius) continue;
      bool atZero = false;
      for (const auto& z : zeros_) atZero = atZero || std::abs(r - z) <= t_.zeroReach;
      if (!atZero) return false;
    }
    return true;
  }

  // At a key gain the roots that meet an event's point are put on it: the
  // solver's roots there carry its rounding, which a meeting of branches
  // magnifies to the root of it (the rounding reach says how far). True
  // when a root was moved.
  bool placeOnKeyEvents() {
    bool moved = false;
    auto within = [&](std::size_t i, std::complex<double> p) {
      return std::abs(roots_[i] - p) <= std::max(kEventSpreads * t_.spread, kEventReaches * reach_[i]);
    };
    for (const KeyEvent& e : t_.keyEvents) {
      if (e.gain != gain_) continue;
      if (e.s.imag() == 0.0) {
        moved = placeOnBreakPoint(e.s) || moved;
        continue;
      }
      for (const std::complex<double> p : {e.s, std::conj(e.s)}) {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < roots_.size(); ++i)
          if (std::abs(roots_[i] - p) < std::abs(roots_[nearest] - p)) nearest = i;
        if (!roots_.empty() && roots_[nearest] != p && within(nearest, p))
          roots_[nearest] = p, moved = true;
      }
    }
    return moved;
  }

  // The branches that meet at a break point are the two roots nearest it,
  // put on it when within four rounding reaches; further roots only when
  // within the spread's share, as three or more branches meet. A reach can
  // span several roots of a cluster that double precision places poorly,
  // and roots of other branches put on the point would leave those branches
  // stacked there for the steps that follow.
  bool placeOnBreakPoint(std::complex<double> point) {
    std::vector<std::size_t> order(roots_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return std::abs(roots_[a] - point) < std::abs(roots_[b] - point);
    });
    bool moved = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t i = order[k];
      const double distance = std::abs(roots_[i] - point);
      const double window = k < 2 ? std::max(kEventSpreads * t_.spread, kEventReaches * reach_[i])
                                  : kEventSpreads * t_.spread;
      if (distance > window) break;
      if (roots_[i] != point) roots_[i] = point, moved = true;
    }
    return moved;
  }

  void record() {
    for (std::size_t i = 0; i < roots_.size(); ++i) t_.branches[i].push_back({gain_, roots_[i]});
  }

  // Past every key gain inside the region, each zero has a root within reach
  // and every other root has left the region.
  bool arrived() const {
    if (gain_ < lastKeyGain_) return false;
    std::vector<bool> used(roots_.size(), false);
    for (const auto& z : zeros_) {
      bool found = false;
      for (std::size_t i = 0; i < roots_.size() && !found; ++i) {
        if (used[i] || std::abs(roots_[i] - z) > t_.zeroReach) continue;
        used[i] = found = true;
      }
      if (!found) return false;
    }
    for (std::size_t i = 0; i < roots_.size(); ++i)
      if (!used[i] && std::abs(roots_[i] - t_.regionCentre) <= t_.regionRadius) return false;
    return true;
  }

  Trace& t_;
  std::vector<std::complex<double>> zeros_;
  double scale_;
  double cap_ = 0.0;
  double lastKeyGain_ = 0.0;
  MatchRules match_;
  double gain_ = 0.0;
  Roots roots_;
  std::vector<double> reach_;  // how far rounding could have put each of roots_
  Roots older_;
  Roots lastFound_;  // the roots of the last step tried, as found
  double firstStep_ = 0.0;
  double lastStep_ = 0.0;
  int solves_ = 0;
  mutable int solverCalls_ = 0;
  int solvesAllowed_ = 0;
  int solverCallsAllowed_ = 0;
};

}  // namespace

std::vector<KeyEvent> keyEventsOf(const sketch::SketchRules& r) {
  std::vector<KeyEvent> e;
  for (const auto& b : r.breakPoints) e.push_back({b.gain, {b.sigma, 0.0}});
  for (const auto& c : r.crossings) e.push_back({c.gain, {0.0, c.omega}});
  for (const auto& d : r.dampingCrossings) e.push_back({d.gain, d.s});
  std::erase_if(e, [](const KeyEvent& k) { return !(k.gain > 0.0) || !std::isfinite(k.gain); });
  std::stable_sort(e.begin(), e.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.gain < b.gain; });
  return e;
}

namespace {

double rootSum(const std::vector<double>& p) {
  return p.size() > 1 ? -p[1] / p[0] : 0.0;
}

// What the stepping needs of the rules when the key events come with the
// call: the status, the zeros and poles and the asymptotes' centroid, not
// the break points and crossings, which cost as much as the trace.
sketch::SketchRules shapeOf(const Trace& t, double coefficientError) {
  sketch::SketchRules r;
  const auto finite = [](double c) { return std::isfinite(c); };
  if (!std::all_of(t.num.begin(), t.num.end(), finite) ||
      !std::all_of(t.den.begin(), t.den.end(), finite)) {
    r.status = sketch::SketchStatus::NonFiniteCoefficient;
    return r;
  }
  if (t.num.empty()) r.status = sketch::SketchStatus::ZeroNumerator;
  if (t.den.empty()) r.status = sketch::SketchStatus::ZeroDenominator;
  if (r.status != sketch::SketchStatus::Ok) return r;
  const int m = static_cast<int>(t.num.size()) - 1;
  const int n = static_cast<int>(t.den.size()) - 1;
  if (m > sketch::kMaxSketchOrder || n > sketch::kMaxSketchOrder) {
    r.status = sketch::SketchStatus::OrderTooHigh;
    return r;
  }
  r.branches = std::max(m, n);
  r.zeros = sketch::solvePolynomial(t.num, coefficientError);
  r.poles = sketch::solvePolynomial(t.den, coefficientError);
  r.asymptotes.count = std::abs(n - m);
  if (n != m) r.asymptotes.centroid = (rootSum(t.den) - rootSum(t.num)) / (n - m);
  return r;
}

Trace traceWith(std::span<const double> num, std::span<const double> den,
                const TraceSettings& settings, const std::vector<KeyEvent>* events) {
  Trace t;
  t.num = withoutLeadingZeros(num);
  t.den = withoutLeadingZeros(den);
  const sketch::SketchRules rules = events != nullptr
                                        ? shapeOf(t, settings.coefficientError)
                                        : sketch::computeSketch(num, den, settings.coefficientError);
  if (rules.status != sketch::SketchStatus::Ok) return t;
  if (rules.branches == 0) {
    t.status = TraceStatus::NoBranches;
    return t;
  }
  placeRegion(rules, t);
  t.stepBound = settings.stepFraction * t.spread;
  t.keyEvents = events != nullptr ? *events : keyEventsOf(rules);
  std::erase_if(t.keyEvents,
                [](const KeyEvent& k) { return !(k.gain > 0.0) || !std::isfinite(k.gain); });
  t.keyGains = distinctGains(t.keyEvents);
  Stepper stepper(t, rules, settings);
  if (!stepper.start(static_cast<std::size_t>(rules.branches))) return t;
  t.status = TraceStatus::Ok;
  stepper.run();
  return t;
}

}  // namespace

Trace traceLocus(std::span<const double> num, std::span<const double> den,
                 const TraceSettings& settings) {
  return traceWith(num, den, settings, nullptr);
}

Trace traceLocus(std::span<const double> num, std::span<const double> den,
                 const TraceSettings& settings, std::span<const KeyEvent> events) {
  std::vector<KeyEvent> sorted(events.begin(), events.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.gain < b.gain; });
  return traceWith(num, den, settings, &sorted);
}

}  // namespace rl::trace
