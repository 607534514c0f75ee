// Matching the roots of one gain to the branches they continue.
//
// Pairs are taken nearest first, so a root goes to the branch whose expected
// position it is closest to. A pair is trusted only when no other new root is
// nearly as close to that expected position: then halving the step can only
// make the match clearer, and a branch cannot hop onto its neighbour. Roots
// that are (or were) one multiple root are exempt from that test, because
// which of the branches leaving a multiple root takes which is a free choice.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "trace/trace_parts.h"

namespace rl::trace {
namespace {

// A rival root must be this many times farther from the expected position
// than the chosen one.
constexpr double kClearMargin = 2.0;

struct Pair {
  double distanceSquared;  // orders pairs as the distance does, at less cost
  std::size_t branch;
  std::size_t candidate;
};

bool inside(std::complex<double> s, const MatchRules& rules) {
  return std::abs(s - rules.centre) <= rules.radius;
}

// True when no new root other than next[i], and not part of the same
// multiple root, is almost as near predicted[i].
bool clearlyNearest(std::size_t i, const Roots& previous, const Roots& predicted, const Roots& next,
                    const std::vector<double>& reach, const MatchRules& rules) {
  const double rivalSquared = std::norm(kClearMargin * (next[i] - predicted[i]));
  for (std::size_t j = 0; j < next.size(); ++j) {
    if (j == i || std::norm(next[j] - predicted[i]) > rivalSquared) continue;
    const double apart = std::abs(next[j] - next[i]);
    if (apart <= rules.coincident || apart <= reach[i] + reach[j]) continue;
    if (std::abs(previous[j] - previous[i]) <= rules.coincident) continue;
    return false;
  }
  return true;
}

// Each branch's nearest candidate, the first of equals; none when two
// branches share one. Then taking pairs nearest first gives just these, so
// the usual step is spared the sort.
std::optional<std::vector<std::size_t>> distinctNearest(const Roots& predicted,
                                                        const Roots& candidates) {
  std::vector<std::size_t> chosen(predicted.size(), 0);
  std::vector<bool> taken(candidates.size(), false);
  for (std::size_t i = 0; i < predicted.size(); ++i) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < candidates.size(); ++j) {
      const double d = std::norm(candidates[j] - predicted[i]);
      if (d < best) best = d, chosen[i] = j;
    }
    if (!(best < std::numeric_limits<double>::infinity()) || taken[chosen[i]]) return std::nullopt;
    taken[chosen[i]] = true;
  }
  return chosen;
}

// For each branch, the index of the candidate that continues it.
std::vector<std::size_t> nearestPairing(const Roots& predicted, const Roots& candidates) {
  if (auto quick = distinctNearest(predicted, candidates)) return *quick;
  const std::size_t n = predicted.size();
  std::vector<Pair> pairs;
  pairs.reserve(n * candidates.size());
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < candidates.size(); ++j)
      pairs.push_back({std::norm(candidates[j] - predicted[i]), i, j});
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return a.distanceSquared < b.distanceSquared;
  });
  std::vector<std::size_t> chosen(n, 0);
  std::vector<bool> branchDone(n, false);
  std::vector<bool> candidateUsed(candidates.size(), false);
  for (const Pair& p : pairs) {
    if (branchDone[p.branch] || candidateUsed[p.candidate]) continue;
    chosen[p.branch] = p.candidate;
    branchDone[p.branch] = true;
    candidateUsed[p.candidate] = true;
  }
  return chosen;
}

}  // namespace

Roots pairNearest(const Roots& predicted, const Roots& candidates) {
  Roots next;
  for (std::size_t j : nearestPairing(predicted, candidates)) next.push_back(candidates[j]);
  return next;
}

std::optional<Roots> matchRoots(const Roots& previous, std::span<const double> previousReach,
                                const Roots& predicted, const Roots& candidates,
                                std::span<const double> reach, const MatchRules& rules) {
  if (candidates.size() != previous.size() || predicted.size() != previous.size() ||
      reach.size() != candidates.size() || previousReach.size() != previous.size())
    return std::nullopt;
  for (const auto& c : candidates)
    if (!std::isfinite(c.real()) || !std::isfinite(c.imag())) return std::nullopt;
  Roots next;
  std::vector<double> nextReach;
  for (std::size_t j : nearestPairing(predicted, candidates)) {
    next.push_back(candidates[j]);
    nextReach.push_back(reach[j]);
  }
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (!inside(previous[i], rules) && !inside(next[i], rules)) continue;
    // Where double precision cannot place the branch to within a step, on
    // either side of it, neither the bound nor the clear match can be checked.
    if (previousReach[i] > rules.unresolved || nextReach[i] > rules.unresolved) continue;
    if (std::abs(next[i] - previous[i]) > rules.stepBound) return std::nullopt;
    if (!clearlyNearest(i, previous, predicted, next, nextReach, rules)) return std::nullopt;
  }
  return next;
}

}  // namespace rl::trace
