// A gain's closed-loop poles in their block on the listing unit, and as
// pole rows for the recorder.
#include <string_view>
#include <vector>

#include "dialogue/closed_loop_source.h"
#include "dialogue/dialogue.h"
#include "dialogue/sweep_recorder.h"
#include "listing/closed_loop_listing.h"
#include "problem/pole_row.h"
#include "textio/textio.h"

namespace rl::dialogue {

// The rows are built from the tidied poles, whereas listClosedLoop hands its poles to the
// formatter as they came.
void Dialogue::recordClosedLoop(float gain, const Roots& poles) {
  if (svc_.recorder == nullptr) return;
  const Roots shown = problem::tidied(poles);
  std::vector<PoleRow> rows;
  for (int i = 0; i < shown.count; ++i) rows.push_back(problem::poleRowOf(shown, i));
  svc_.recorder->sweptGain(problemNumber_, passNumber_, gain, rows);
}

// Formats into the member block_, which the next call uses again. Destination 0 means no listing,
// so the formatting is skipped as well.
void Dialogue::listClosedLoop(float gain, const Roots& poles) {
  if (st_.outputDestination == 0) return;
  listing::formatClosedLoopBlock(gain, poles, svc_.sketch, block_);
  svc_.io.writeRecords(st_.outputDestination, block_);
}

// Writes a block formatted beforehand, leaving block_ untouched.
void Dialogue::listClosedLoop(const textio::RecordText& block) {
  if (st_.outputDestination == 0) return;
  svc_.io.writeRecords(st_.outputDestination, block);
}

void Dialogue::listClosedLoopLines(std::string_view lines, long long placedAt) {
  if (st_.outputDestination == 0) return;
  svc_.io.writeKeptLines(st_.outputDestination, lines, placedAt);
}

// The listed tag decides which members are read: block is dereferenced only for AsRecords and
// poles only for No, so whoever fills a SweptGain must set the pointer that matches its tag.
void Dialogue::listSwept(const SweptGain& g) {
  switch (g.listed) {
    case ListedAhead::AsFileLines:
      return listClosedLoopLines(g.lines, g.placedAt);
    case ListedAhead::AsRecords:
      return listClosedLoop(*g.block);
    case ListedAhead::No:
      return listClosedLoop(g.gain, *g.poles);
  }
}

}  // namespace rl::dialogue
