// The root finder as every part of the dialogue calls it: the polynomial's
// coefficients copied constant term first into the finder input (imaginary
// parts 0), then the finder with the iteration limit 20, the residual
// tolerance 0.001 and the step tolerance 0.00001. The roots land in the
// state's root arrays.
#pragma once

#include <cstdint>

#include "dialogue/run_state.h"

namespace rl::dialogue {

// An order the coefficient slots can hold; anything else counts as 0.
std::int16_t usableOrder(std::int16_t order);

// p's coefficients reversed into the finder input.
void copyReversed(const Polynomial& p, RunState& st);

// The roots of the order-n polynomial held in the finder input.
void findRoots(RunState& st, std::int16_t n);

}  // namespace rl::dialogue
