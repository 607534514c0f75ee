// Polynomials and problems given by their coefficients, for tests that set
// up a problem's numbers without typing the problem in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "problem/problem.h"

namespace rl::testing {

// `c` from the highest power down to the constant term, as the polynomial
// keeps them; its order is one less than their count.
inline void set(problem::Polynomial& p, const std::vector<float>& c) {
  p.order = static_cast<std::int16_t>(c.size() - 1);
  std::copy(c.begin(), c.end(), p.c.begin());
}

inline problem::Polynomial poly(const std::vector<float>& c) {
  problem::Polynomial p;
  set(p, c);
  return p;
}

// G(s) = num / den with unity feedback.
inline void setProblem(problem::Problem& p, const std::vector<float>& num,
                       const std::vector<float>& den) {
  set(p.gNum, num);
  set(p.gDen, den);
  set(p.hNum, {1});
  set(p.hDen, {1});
}

}  // namespace rl::testing
