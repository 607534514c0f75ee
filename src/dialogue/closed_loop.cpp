// A gain's closed-loop poles in their block on the listing unit, and as
// pole rows for the recorder.
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/sweep_recorder.h"
#include "listing/closed_loop_listing.h"
#include "problem/pole_row.h"
#include "textio/textio.h"

namespace rl::dialogue {

void Dialogue::recordClosedLoop(float gain, const Roots& poles) {
  if (svc_.recorder == nullptr) return;
  const Roots shown = problem::tidied(poles);
  std::vector<PoleRow> rows;
  for (int i = 0; i < shown.count; ++i) rows.push_back(problem::poleRowOf(shown, i));
  svc_.recorder->sweptGain(problemNumber_, passNumber_, gain, rows);
}

void Dialogue::listClosedLoop(float gain, const Roots& poles) {
  if (st_.outputDestination == 0) return;
  listing::formatClosedLoopBlock(gain, poles, svc_.sketch, block_);
  svc_.io.writeRecords(st_.outputDestination, block_);
}

void Dialogue::listClosedLoop(const textio::RecordText& block) {
  if (st_.outputDestination == 0) return;
  svc_.io.writeRecords(st_.outputDestination, block);
}

}  // namespace rl::dialogue
