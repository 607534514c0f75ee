// A plot pass on the EGA screen set up without the questions, for tests and
// benchmarks that run long sweeps: the open loop, the extent the open-loop
// report would leave for it, the gain sweep and the listing destination.
#pragma once

#include <cstdint>

#include "dialogue/run_state.h"
#include "problem/open_loop.h"
#include "support/ega_screen.h"
#include "support/order_ten.h"

namespace rl::testing {

struct PassSetup {
  OpenLoop gh;
  float lowestReal, highestReal, highestImag;
  float initial, increment, multiplier;
  std::int16_t points;
  std::int16_t destination;  // 0 none, 1 printer, 2 disk listing file
  problem::RootCompletion completion = problem::RootCompletion::Off;
};

inline void setUpPass(dialogue::RunState& st, const PassSetup& p) {
  useEgaPlotArea(st);
  useEgaColours(st);
  st.outputDestination = p.destination;
  st.sweep.initialGain = p.initial;
  st.sweep.increment = p.increment;
  st.sweep.multiplier = p.multiplier;
  st.sweep.points = p.points;
}

// What the open-loop report would hand the pass.
inline problem::OpenLoop reportFor(const PassSetup& p) {
  return {p.gh.num,
          p.gh.den,
          problem::rootsOfOpenLoop(p.gh.num, p.gh.den, p.completion),
          {p.lowestReal, p.highestReal, p.highestImag},
          {},
          p.completion};
}

}  // namespace rl::testing
