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

#include "trace/trace_parts.h"

namespace rl::trace {
namespace {

// A rival root must be this many times farther from the expected position
// than the chosen one.
constexpr double kClearMargin = 2.0;

struct Pair {
  double distance;
  std::size_t branch;
  std::size_t candidate;
};

bool inside(std::complex<double> s, const MatchRules& rules) {
  return std::abs(s - rules.centre) <= rules.radius;
}

// True when no new root other than next[i], and not part of the same
// multiple root, is almost as near predicted[i].
bool clearlyNearest(std::size_t i, const Roots& previous, const Roots& predicted, const Roots& next,
                    const MatchRules& rules) {
  const double chosen = std::abs(next[i] - predicted[i]);
  for (std::size_t j = 0; j < next.size(); ++j) {
    if (j == i) continue;
    if (std::abs(next[j] - next[i]) <= rules.coincident) continue;
    if (std::abs(previous[j] - previous[i]) <= rules.coincident) continue;
    if (std::abs(next[j] - predicted[i]) <= kClearMargin * chosen) return false;
  }
  return true;
}

}  // namespace

Roots pairNearest(const Roots& predicted, const Roots& candidates) {
  const std::size_t n = predicted.size();
  std::vector<Pair> pairs;
  pairs.reserve(n * candidates.size());
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < candidates.size(); ++j)
      pairs.push_back({std::abs(candidates[j] - predicted[i]), i, j});
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
  Roots next(n);
  std::vector<bool> branchDone(n, false);
  std::vector<bool> candidateUsed(candidates.size(), false);
  for (const Pair& p : pairs) {
    if (branchDone[p.branch] || candidateUsed[p.candidate]) continue;
    next[p.branch] = candidates[p.candidate];
    branchDone[p.branch] = true;
    candidateUsed[p.candidate] = true;
  }
  return next;
}

std::optional<Roots> matchRoots(const Roots& previous, const Roots& predicted,
                                const Roots& candidates, const MatchRules& rules) {
  if (candidates.size() != previous.size() || predicted.size() != previous.size())
    return std::nullopt;
  for (const auto& c : candidates)
    if (!std::isfinite(c.real()) || !std::isfinite(c.imag())) return std::nullopt;
  Roots next = pairNearest(predicted, candidates);
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (!inside(previous[i], rules) && !inside(next[i], rules)) continue;
    if (std::abs(next[i] - previous[i]) > rules.stepBound) return std::nullopt;
    if (!clearlyNearest(i, previous, predicted, next, rules)) return std::nullopt;
  }
  return next;
}

}  // namespace rl::trace
