/*
 * Runs the numerics root finder on a polynomial and hands its roots on raw, completed or tidied,
 * with tidying done on a copy or in the caller's spans so that the raw roots stay as found.
 */
#include "problem/roots.h"

#include <algorithm>
#include <cstddef>

#include "numerics/constant_first.h"
#include "numerics/measures.h"
#include "numerics/root_finder.h"

namespace rl::problem {

Roots rootsOf(const Polynomial& p) {
  if (!orderFits(p.order)) return {};
  const std::int16_t n = p.order;
  std::array<float, kSlots> re{}, im{};
  Roots roots;
  roots.count = n;
  numerics::findRoots(numerics::constantFirstOf(p, re, im), roots.re, roots.im, n,
                      kRootIterations, kRootResidualTolerance, kRootStepTolerance);
  return roots;
}

Roots rootsOf(const Polynomial& p, RootCompletion completion) {
  const Roots found = rootsOf(p);
  return completion == RootCompletion::On ? completed(p, found) : found;
}

Roots tidied(const Roots& roots) {
  Roots shown = roots;
  numerics::tidyRoots(shown.re, shown.im, shown.count);
  return shown;
}

void tidyInto(const Roots& roots, std::span<float> re, std::span<float> im) {
  // A negative count is raised to 0 first, as the cast would turn it into a huge size.
  const auto count = static_cast<std::size_t>(std::max<std::int16_t>(roots.count, 0));
  // When a span is too short, both are left untouched.
  if (re.size() < count || im.size() < count || count > roots.re.size()) return;
  for (std::size_t i = 0; i < count; ++i) {
    re[i] = roots.re[i];
    im[i] = roots.im[i];
  }
  numerics::tidyRoots(re, im, roots.count);
}

}  // namespace rl::problem
