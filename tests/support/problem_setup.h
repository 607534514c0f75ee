// Polynomials and problems given by their coefficients, for tests that set
// up a step's inputs without typing the problem in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dialogue/run_state.h"

namespace rl::testing {

// `c` from the highest power down to the constant term, as the polynomial
// keeps them; its order is one less than their count.
inline void set(dialogue::Polynomial& p, const std::vector<float>& c) {
  p.order = static_cast<std::int16_t>(c.size() - 1);
  std::copy(c.begin(), c.end(), p.c.begin());
}

inline dialogue::Polynomial poly(const std::vector<float>& c) {
  dialogue::Polynomial p;
  set(p, c);
  return p;
}

// G(s) = num / den with unity feedback.
inline void setProblem(dialogue::RunState& st, const std::vector<float>& num,
                       const std::vector<float>& den) {
  set(st.problem.gNum, num);
  set(st.problem.gDen, den);
  set(st.problem.hNum, {1});
  set(st.problem.hDen, {1});
}

}  // namespace rl::testing
