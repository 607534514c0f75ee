#include "sketch/root_multiplicity.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

#include "sketch/polynomial_roots.h"

namespace rl::sketch {

namespace {

constexpr long double kEps = std::numeric_limits<long double>::epsilon();

// One step of synthetic division by (s - z): b becomes the quotient and the
// remainder, the next Taylor coefficient of the original at z, is returned.
template <typename T>
T nextTaylorCoefficient(std::vector<T>& b, T z) {
  for (std::size_t i = 1; i < b.size(); ++i) b[i] += b[i - 1] * z;
  const T t = b.back();
  b.pop_back();
  return t;
}

LongPoly absolute(const LongPoly& p) {
  LongPoly a(p.size());
  std::transform(p.begin(), p.end(), a.begin(), [](long double c) { return std::fabs(c); });
  return a;
}

// Newton steps on the (q-1)-th derivative, where a q-fold root is simple and
// well conditioned, kept only while they reduce it and stay near the start.
LongComplex refined(const LongPoly& p, LongComplex start, long double reach, int q) {
  LongPoly f = p;
  for (int k = 1; k < q; ++k) f = derivative(f);
  const LongPoly df = derivative(f);
  LongComplex z = start;
  long double size = std::abs(evaluate(f, z));
  for (int step = 0; step < 20 && size > 0.0L; ++step) {
    const LongComplex slope = evaluate(df, z);
    if (slope == 0.0L) break;
    const LongComplex next = z - evaluate(f, z) / slope;
    const long double nextSize = std::abs(evaluate(f, next));
    if (!(nextSize < size) || std::abs(next - start) > reach) break;
    z = next;
    size = nextSize;
  }
  return z;
}

// Radius of the Weierstrass inclusion disc of z[i], widened by the error
// bounds: no root that the data allows lies farther from z[i]. Only roots
// whose discs overlap are ever tried as one multiple root.
long double inclusionRadius(const LongPoly& p, const LongPoly& bound, const std::vector<LongComplex>& z,
                            std::size_t i) {
  const long double r = std::abs(z[i]);
  const long double slack = termSize(bound, r) + 4.0L * static_cast<long double>(p.size()) * kEps *
                                                     termSize(p, r);
  long double product = std::fabs(p.front());
  for (std::size_t j = 0; j < z.size(); ++j)
    if (j != i) product *= std::abs(z[i] - z[j]);
  if (product == 0.0L) return std::numeric_limits<long double>::infinity();
  return static_cast<long double>(z.size()) * (std::abs(evaluate(p, z[i])) + slack) / product;
}

struct Cluster {
  std::vector<std::size_t> members;
  LongComplex centre;
};

LongComplex meanOf(const std::vector<LongComplex>& z, const std::vector<std::size_t>& members) {
  LongComplex sum = 0.0L;
  for (std::size_t m : members) sum += z[m];
  return sum / static_cast<long double>(members.size());
}

long double spreadOf(const std::vector<LongComplex>& z, const std::vector<std::size_t>& members,
                     LongComplex centre) {
  long double spread = 0.0L;
  for (std::size_t m : members) spread = std::max(spread, std::abs(z[m] - centre));
  return spread;
}

// The members as one root when the data cannot tell them apart: the root
// lies in the inclusion disc of every member, and is a multiple root of a
// polynomial that the data allows.
bool tryCluster(const LongPoly& p, const LongPoly& bound, const std::vector<LongComplex>& z,
                const std::vector<long double>& radius, Cluster& c) {
  const int q = static_cast<int>(c.members.size());
  const LongComplex mean = meanOf(z, c.members);
  auto inEveryDisc = [&](LongComplex x) {
    return std::all_of(c.members.begin(), c.members.end(),
                       [&](std::size_t m) { return std::abs(z[m] - x) <= radius[m]; });
  };
  if (!inEveryDisc(mean)) return false;
  const long double spread = spreadOf(z, c.members, mean);
  const LongComplex centre = q > 1 ? refined(p, mean, 2.0L * spread, q) : mean;
  if (!inEveryDisc(centre)) return false;
  if (q > 1 && !couldBeMultipleRoot(p, bound, centre, q)) return false;
  c.centre = centre;
  return true;
}

struct Pair {
  long double distance;
  std::size_t i, j;
};

std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Roots joined pair by pair, nearest first, each join kept only when the
// joined cluster passes as one multiple root.
std::vector<Cluster> clustersOf(const LongPoly& p, const LongPoly& bound,
                                const std::vector<LongComplex>& z) {
  const std::size_t n = z.size();
  std::vector<long double> radius(n);
  for (std::size_t i = 0; i < n; ++i) radius[i] = inclusionRadius(p, bound, z, i);
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const long double d = std::abs(z[i] - z[j]);
      if (d <= radius[i] + radius[j]) pairs.push_back({d, i, j});
    }
  std::sort(pairs.begin(), pairs.end(),
            [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  std::vector<Cluster> clusters(n);
  for (std::size_t i = 0; i < n; ++i) clusters[i] = {{i}, z[i]};
  // A join that failed fails again until one of the two clusters grows.
  std::set<std::pair<std::size_t, std::size_t>> failed;
  for (const Pair& pr : pairs) {
    const std::size_t a = findRoot(parent, pr.i);
    const std::size_t b = findRoot(parent, pr.j);
    if (a == b || failed.contains({std::min(a, b), std::max(a, b)})) continue;
    Cluster joined{clusters[a].members, 0.0L};
    joined.members.insert(joined.members.end(), clusters[b].members.begin(),
                          clusters[b].members.end());
    if (!tryCluster(p, bound, z, radius, joined)) {
      failed.insert({std::min(a, b), std::max(a, b)});
      continue;
    }
    parent[b] = a;
    clusters[a] = std::move(joined);
    std::erase_if(failed, [a](const auto& f) { return f.first == a || f.second == a; });
  }
  std::vector<Cluster> out;
  for (std::size_t i = 0; i < n; ++i)
    if (findRoot(parent, i) == i) out.push_back(std::move(clusters[i]));
  return out;
}

// True when no other cluster lies nearer the mirror image of cluster i than
// cluster i itself: a complex root of a real polynomial has its conjugate
// among the other clusters, a real one has none.
bool isOwnMirror(const std::vector<Cluster>& clusters, std::size_t i) {
  const LongComplex mirror = std::conj(clusters[i].centre);
  const long double own = std::abs(mirror - clusters[i].centre);
  for (std::size_t j = 0; j < clusters.size(); ++j)
    if (j != i && std::abs(mirror - clusters[j].centre) < own) return false;
  return true;
}

// A cluster is real when it is its own mirror image and the data allows its
// multiple root on the real axis below its centre; that point is then
// refined along the axis.
DistinctRoot settled(const LongPoly& p, const LongPoly& bound, const std::vector<LongComplex>& z,
                     const std::vector<Cluster>& clusters, std::size_t i) {
  const Cluster& c = clusters[i];
  const int q = static_cast<int>(c.members.size());
  const LongComplex below(c.centre.real(), 0.0L);
  if (!isOwnMirror(clusters, i) || !couldBeMultipleRoot(p, bound, below, q))
    return {{static_cast<double>(c.centre.real()), static_cast<double>(c.centre.imag())}, q};
  const long double reach = spreadOf(z, c.members, c.centre) + std::fabs(c.centre.imag());
  const LongComplex onAxis(refined(p, below, reach, q).real(), 0.0L);
  const LongComplex x = couldBeMultipleRoot(p, bound, onAxis, q) ? onAxis : below;
  return {{static_cast<double>(x.real()), 0.0}, q};
}

// Each complex root and the nearest unpaired one of the same multiplicity
// below the axis become an exact conjugate pair at their average.
void pairConjugates(std::vector<DistinctRoot>& roots) {
  std::vector<bool> paired(roots.size(), false);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (roots[i].value.imag() <= 0.0 || paired[i]) continue;
    std::size_t best = roots.size();
    for (std::size_t j = 0; j < roots.size(); ++j) {
      if (paired[j] || roots[j].value.imag() >= 0.0 ||
          roots[j].multiplicity != roots[i].multiplicity)
        continue;
      if (best == roots.size() || std::abs(std::conj(roots[j].value) - roots[i].value) <
                                      std::abs(std::conj(roots[best].value) - roots[i].value))
        best = j;
    }
    if (best == roots.size()) continue;
    const std::complex<double> upper = 0.5 * (roots[i].value + std::conj(roots[best].value));
    roots[i].value = upper;
    roots[best].value = std::conj(upper);
    paired[i] = paired[best] = true;
  }
}

}  // namespace

bool couldBeMultipleRoot(const LongPoly& p, const LongPoly& errorBound, LongComplex z, int q) {
  if (q < 1 || q > orderOf(p) || errorBound.size() != p.size()) return false;
  const long double r = std::abs(z);
  const long double rounding = 2.0L * static_cast<long double>(p.size()) * kEps;
  // Taylor coefficients p^(j)(z)/j! of p, of the bounds and of |p|, one order
  // at a time, so that a failure stops the work early.
  std::vector<LongComplex> value(p.begin(), p.end());
  LongPoly error = errorBound;
  LongPoly size = absolute(p);
  for (int j = 0; j < q; ++j) {
    const LongComplex t = nextTaylorCoefficient(value, z);
    const long double e = nextTaylorCoefficient(error, r);
    const long double m = nextTaylorCoefficient(size, r);
    if (!(std::abs(t) <= kIndistinguishable * (e + rounding * m))) return false;
  }
  return true;
}

std::vector<DistinctRoot> distinctRootsWithin(const LongPoly& input, const LongPoly& errorBound) {
  std::size_t lead = 0;
  while (lead < input.size() && input[lead] == 0.0L) ++lead;
  const LongPoly p(input.begin() + static_cast<std::ptrdiff_t>(lead), input.end());
  LongPoly bound(p.size(), 0.0L);
  for (std::size_t i = 0; i < p.size() && lead + i < errorBound.size(); ++i)
    bound[i] = std::fabs(errorBound[lead + i]);
  if (orderOf(p) < 1) return {};
  std::vector<DistinctRoot> roots;
  const std::vector<LongComplex> z = rootEstimates(p);
  const std::vector<Cluster> clusters = clustersOf(p, bound, z);
  for (std::size_t i = 0; i < clusters.size(); ++i)
    roots.push_back(settled(p, bound, z, clusters, i));
  pairConjugates(roots);
  std::sort(roots.begin(), roots.end(), [](const DistinctRoot& a, const DistinctRoot& b) {
    return a.value.real() != b.value.real() ? a.value.real() < b.value.real()
                                            : a.value.imag() < b.value.imag();
  });
  return roots;
}

}  // namespace rl::sketch
