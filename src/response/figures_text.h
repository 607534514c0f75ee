// The figures of a step response as a person reads them: fixed decimals, in
// short pieces that a read-out box, a status line and a picture's title
// join as they need.
#pragma once

#include <string>
#include <vector>

#include "response/step_response.h"

namespace rl::response {

// "overshoot 24.9 %", "peak 1.000 s", "rise 0.374 s", "settling 2.630 s",
// and "final 0.667" when the final value is not 1; for a response without
// figures one piece: "unstable", "marginal", "improper T" or "no response".
// A figure that does not exist is left out.
std::vector<std::string> figurePieces(const StepResponse& r);

// The pieces joined with `separator`.
std::string figuresText(const StepResponse& r, const std::string& separator);

}  // namespace rl::response
