/*
 * Reverses a polynomial's coefficients into the run state's work arrays, where findRoots reads
 * whatever they hold, so copyReversed must run first.
 */
#include "dialogue/root_finder_call.h"

#include <cstddef>

#include "numerics/root_finder.h"

namespace rl::dialogue {
namespace {
constexpr std::int16_t kIterations = 20;
constexpr float kResidualTolerance = 0.001f;
constexpr float kStepTolerance = 0.00001f;
}  // namespace

std::int16_t usableOrder(std::int16_t order) {
  // Order n needs n + 1 slots, so kSlots itself is already too high.
  return (order < 0 || order >= kSlots) ? std::int16_t{0} : order;
}

void copyReversed(const Polynomial& p, RunState& st) {
  const int n = usableOrder(p.order);
  for (int j = 0; j <= n; ++j) {
    // For order 2, c[0] goes to slot 2 and c[2] to slot 0; slots above n keep old values.
    st.finderRe[static_cast<std::size_t>(n - j)] = p.c[static_cast<std::size_t>(j)];
    st.finderIm[static_cast<std::size_t>(n - j)] = 0.0f;
  }
}

void findRoots(RunState& st, std::int16_t n) {
  numerics::findRoots(st.finderRe, st.finderIm, st.rootRe, st.rootIm, usableOrder(n), kIterations,
                      kResidualTolerance, kStepTolerance);
}

}  // namespace rl::dialogue
