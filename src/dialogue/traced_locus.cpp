// The traced locus of the problem's GH, found once per problem and only when
// an option uses it: the branches on the plot, the gain advice, the trace file.
#include "dialogue/dialogue.h"
#include "dialogue/sweep_recorder.h"
#include "problem/gain_advice.h"
#include "problem/traced_open_loop.h"

namespace rl::dialogue {

void Dialogue::traceOpenLoop(const OpenLoop& gh) {
  tracing_.reset();
  if (!svc_.sketch && !svc_.branches && !svc_.pointer && svc_.recorder == nullptr) return;
  if (!svc_.sketch && svc_.recorder == nullptr && svc_.threads > 1) {
    // Only the plot reads it: the trace, which a high order makes the
    // longest step of the problem, runs while the gains are asked for.
    tracing_ = std::make_unique<parallel::Background<trace::Trace>>(
        [in = problem::traceInputOf(st_.problem, gh.num, gh.den)] { return problem::traceOf(in); });
    return;
  }
  // The rules are computed only for the listing; otherwise the trace finds its own.
  trace_ = problem::traceOf(problem::traceInputOf(st_.problem, gh.num, gh.den),
                            svc_.sketch ? &gh.rules : nullptr);
  if (svc_.sketch) advice_ = problem::adviseGains(gh.rules, trace_);
  if (svc_.recorder != nullptr) svc_.recorder->traced(problemNumber_, trace_);
}

const trace::Trace& Dialogue::tracedLocus() {
  if (tracing_) {
    trace_ = tracing_->take();
    tracing_.reset();
  }
  return trace_;
}

}  // namespace rl::dialogue
