#include "trace/locus_pick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "sketch/sketch_rules.h"

namespace rl::trace {
namespace {

struct Nearest {
  double distance = std::numeric_limits<double>::infinity();
  double gain = 0.0;
  std::complex<double> s;
};

bool finite(std::complex<double> z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// The point of segment a-b nearest (sx, sy) on the screen, as a fraction of
// the way from a to b, and its distance.
double nearestOnSegment(const ScreenMap& m, const Vertex& a, const Vertex& b, double sx, double sy,
                        double& along) {
  const double ax = m.screenX(a.s.real());
  const double ay = m.screenY(a.s.imag());
  const double dx = m.screenX(b.s.real()) - ax;
  const double dy = m.screenY(b.s.imag()) - ay;
  const double length2 = dx * dx + dy * dy;
  along = length2 > 0.0 ? std::clamp(((sx - ax) * dx + (sy - ay) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + along * dx - sx, ay + along * dy - sy);
}

Nearest nearestPoint(const Trace& t, const ScreenMap& m, double sx, double sy) {
  Nearest best;
  for (const Branch& branch : t.branches) {
    for (std::size_t i = 1; i < branch.size(); ++i) {
      const Vertex& a = branch[i - 1];
      const Vertex& b = branch[i];
      if (!finite(a.s) || !finite(b.s)) continue;
      double along = 0.0;
      const double d = nearestOnSegment(m, a, b, sx, sy, along);
      if (d < best.distance)
        best = {d, a.gain + along * (b.gain - a.gain), a.s + along * (b.s - a.s)};
    }
  }
  return best;
}

bool isKeyGain(const Trace& t, double gain) {
  return std::any_of(t.keyGains.begin(), t.keyGains.end(), [&](double k) {
    return std::abs(k - gain) <= 1e-12 * std::max(1.0, std::abs(k));
  });
}

Nearest nearestKeyVertex(const Trace& t, const ScreenMap& m, double sx, double sy) {
  Nearest best;
  for (const Branch& branch : t.branches) {
    for (const Vertex& v : branch) {
      if (!finite(v.s) || !isKeyGain(t, v.gain)) continue;
      const double d = std::hypot(m.screenX(v.s.real()) - sx, m.screenY(v.s.imag()) - sy);
      if (d < best.distance) best = {d, v.gain, v.s};
    }
  }
  return best;
}

bool complexPole(std::complex<double> p) {
  return std::abs(p.imag()) > 1e-7 * std::max(1.0, std::abs(p));
}

// The complex pair of largest real part, when no pole lies to its right and
// it is in the left half plane; its damping sets the second-order measures.
// A real pole as far right as the pair (to a part in a million: at a point
// where branches meet) makes the slowest mode real, and there is none.
std::optional<DominantPair> dominantPair(const std::vector<std::complex<double>>& poles) {
  if (poles.empty()) return std::nullopt;
  const auto rightmost = std::max_element(poles.begin(), poles.end(),
                                          [](auto a, auto b) { return a.real() < b.real(); });
  const std::complex<double> p = *rightmost;
  if (!complexPole(p) || !(p.real() < 0.0)) return std::nullopt;
  for (const std::complex<double> q : poles)
    if (!complexPole(q) && q.real() >= p.real() - 1e-6 * std::abs(p)) return std::nullopt;
  const sketch::DampingFrequency df = sketch::dampingOf(p.real(), p.imag());
  const double wn = df.omegaN;
  const double zeta = df.zeta;
  DominantPair pair;
  pair.overshootPercent = 100.0 * std::exp(-std::numbers::pi * zeta / std::sqrt(1.0 - zeta * zeta));
  pair.settlingTime = 4.0 / (zeta * wn);
  return pair;
}

}  // namespace

LocusPick readLocusAt(const Trace& t, double gain, std::complex<double> s) {
  LocusPick pick;
  pick.gain = gain;
  pick.s = s.imag() < 0.0 ? std::conj(s) : s;
  const sketch::DampingFrequency df = sketch::dampingOf(s.real(), s.imag());
  pick.wn = df.omegaN;
  pick.zeta = df.zeta;
  for (std::size_t b = 0; b < t.branches.size(); ++b)
    if (auto p = pointOnBranch(t, b, gain)) pick.poles.push_back(*p);
  pick.dominant = dominantPair(pick.poles);
  return pick;
}

std::optional<LocusPick> pickLocus(const Trace& t, const ScreenMap& map, double sx, double sy,
                                   const PickReach& reach) {
  if (t.status != TraceStatus::Ok) return std::nullopt;
  const Nearest key = nearestKeyVertex(t, map, sx, sy);
  if (key.distance <= reach.snap) return readLocusAt(t, key.gain, key.s);
  const Nearest near = nearestPoint(t, map, sx, sy);
  if (!(near.distance <= reach.reach)) return std::nullopt;
  const std::complex<double> s = refinePole(t, near.gain, near.s);
  const std::complex<double> k = gainAt(t, s);
  const double gain = std::isfinite(k.real()) && k.real() >= 0.0 ? k.real() : near.gain;
  return readLocusAt(t, gain, s);
}

}  // namespace rl::trace
