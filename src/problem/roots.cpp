#include "problem/roots.h"

#include <cstddef>

#include "numerics/constant_first.h"
#include "numerics/measures.h"
#include "numerics/root_finder.h"

namespace rl::problem {
namespace {
constexpr std::int16_t kIterations = 20;
constexpr float kResidualTolerance = 0.001f;
constexpr float kStepTolerance = 0.00001f;
}  // namespace

Roots rootsOf(const Polynomial& p) {
  if (!orderFits(p.order)) return {};
  const std::int16_t n = p.order;
  std::array<float, kSlots> re{}, im{};
  Roots roots;
  roots.count = n;
  numerics::findRoots(numerics::constantFirstOf(p, re, im), roots.re, roots.im, n, kIterations,
                      kResidualTolerance, kStepTolerance);
  return roots;
}

Roots rootsOf(const Polynomial& p, RootCompletion completion) {
  const Roots found = rootsOf(p);
  return completion == RootCompletion::On ? completed(p, found) : found;
}

Roots tidied(Roots roots) {
  numerics::tidyRoots(roots.re, roots.im, roots.count);
  return roots;
}

}  // namespace rl::problem
