// The traced locus of the problem's GH, found once per problem and only when
// an option uses it: the branches on the plot, the gain advice, the trace file.
#include "dialogue/dialogue.h"
#include "dialogue/gain_advice.h"
#include "dialogue/sketch_listing.h"
#include "dialogue/sweep_recorder.h"

namespace rl::dialogue {

void Dialogue::traceOpenLoop(const sketch::SketchRules& rules) {
  if (!svc_.sketch && !svc_.branches && !svc_.pointer && svc_.recorder == nullptr) return;
  trace_ = traceOf(st_.ghNum, st_.ghDen);
  if (svc_.sketch) advice_ = adviseGains(rules, trace_);
  if (svc_.recorder != nullptr) svc_.recorder->traced(problemNumber_, trace_);
}

}  // namespace rl::dialogue
