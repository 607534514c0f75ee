/*
 * Converts polynomials between the problem's single-precision form and the design's
 * double-precision lists, refusing what the narrower form cannot hold.
 */
#include "design/problem_loop.h"

#include <cmath>

#include "problem/open_loop.h"

namespace rl::design {
namespace {

OpenLoop widened(const problem::Polynomial& num, const problem::Polynomial& den) {
  return {problem::inDouble(num), problem::inDouble(den)};
}

}  // namespace

Loop loopOf(const problem::Problem& p) {
  return {widened(p.gNum, p.gDen), widened(p.hNum, p.hDen)};
}

std::optional<problem::Polynomial> narrowed(const Coefficients& c) {
  // Empty lists are refused before size() - 1 is taken, which would wrap round.
  if (c.empty() || c.size() > static_cast<std::size_t>(problem::kSlots)) return std::nullopt;
  problem::Polynomial p;
  p.order = static_cast<std::int16_t>(c.size() - 1);
  for (std::size_t i = 0; i < c.size(); ++i) {
    p.c[i] = static_cast<float>(c[i]);
    // Tested after the cast, since a finite double such as 1e39 exceeds float's range.
    if (!std::isfinite(p.c[i])) return std::nullopt;
  }
  return p;
}

}  // namespace rl::design
