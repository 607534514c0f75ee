#include "problem/closed_loop.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "numerics/constant_first.h"
#include "numerics/polynomial_algebra.h"
#include "numerics/root_finder_lanes.h"

namespace rl::problem {
namespace {

// Gains solved in one call of the lanes finder: a sweep's batch, and little
// enough that their coefficients sit on the stack.
constexpr std::size_t kGroup = 64;

// Into p, reused from gain to gain: a polynomial the algebra refuses comes
// out as order 0 with a zero coefficient, as a new Polynomial would.
void characteristicInto(const Polynomial& ghNum, const Polynomial& ghDen, float gain,
                        Polynomial& p) {
  p.order = 0;
  p.c[0] = 0.0f;
  numerics::characteristicPolynomial(ghDen.c, ghDen.order, ghNum.c, ghNum.order, gain, p.c,
                                     p.order);
}

// A record about to take `count` roots, its slots from there up cleared of
// what it held before, as a new record's are.
void recount(Roots& roots, std::int16_t count) {
  for (int i = count; i < roots.count; ++i) {
    roots.re[static_cast<std::size_t>(i)] = 0.0f;
    roots.im[static_cast<std::size_t>(i)] = 0.0f;
  }
  roots.count = count;
}

void solveGroup(const Polynomial& ghNum, const Polynomial& ghDen, std::span<const float> gains,
                std::span<Roots* const> poles, RootCompletion completion) {
  // Each polynomial's coefficients are written before they are read.
  std::array<std::array<float, kSlots>, kGroup> re;
  std::array<std::array<float, kSlots>, kGroup> im;
  std::array<numerics::RootSearch, kGroup> searches;
  Polynomial p;
  for (std::size_t i = 0; i < gains.size(); ++i) {
    characteristicInto(ghNum, ghDen, gains[i], p);
    Roots& roots = *poles[i];
    // The finder is not asked for an order the slots cannot hold.
    const std::int16_t n = orderFits(p.order) ? p.order : std::int16_t{0};
    recount(roots, n);
    searches[i] = {numerics::constantFirstOf(p, re[i], im[i]), roots.re, roots.im, n};
  }
  numerics::findRootsOfMany(std::span(searches).first(gains.size()), kRootIterations,
                            kRootResidualTolerance, kRootStepTolerance);
  if (completion != RootCompletion::On) return;
  for (std::size_t i = 0; i < gains.size(); ++i) {
    *poles[i] = completed(characteristicOf(ghNum, ghDen, gains[i]), *poles[i]);
  }
}

}  // namespace

Polynomial characteristicOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain) {
  Polynomial characteristic;
  characteristicInto(ghNum, ghDen, gain, characteristic);
  return characteristic;
}

Roots closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain,
                        RootCompletion completion) {
  return rootsOf(characteristicOf(ghNum, ghDen, gain), completion);
}

void closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen,
                       std::span<const float> gains, std::span<Roots* const> poles,
                       RootCompletion completion) {
  if (poles.size() != gains.size()) return;
  for (std::size_t i = 0; i < gains.size(); i += kGroup) {
    const std::size_t count = std::min(kGroup, gains.size() - i);
    solveGroup(ghNum, ghDen, gains.subspan(i, count), poles.subspan(i, count), completion);
  }
}

}  // namespace rl::problem
