// Problems given by their coefficients in the state record, for tests that
// set up a step's inputs without typing the problem in.
#pragma once

#include <vector>

#include "dialogue/run_state.h"
#include "support/polynomial_setup.h"

namespace rl::testing {

// G(s) = num / den with unity feedback.
inline void setProblem(dialogue::RunState& st, const std::vector<float>& num,
                       const std::vector<float>& den) {
  setProblem(st.problem, num, den);
}

}  // namespace rl::testing
