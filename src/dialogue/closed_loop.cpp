// A gain's closed-loop poles in their block on the listing unit, in
// rectangular and polar form; the same poles for the recorder.
#include "dialogue/closed_loop.h"

#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/sketch_listing.h"
#include "dialogue/sweep_recorder.h"
#include "problem/pole_row.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

constexpr textio::Layout kGainLine = R"L(5X,/,2X,"GAIN = ",E14.7)L";
constexpr textio::Layout kPolesHeading = R"L(2X,"CLOSED LOOP POLES")L";
constexpr textio::Layout kFormHeading = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
constexpr textio::Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X)";

}  // namespace

void formatClosedLoopBlock(float gain, const Roots& poles, bool sketch, textio::RecordText& block) {
  block.clear();
  block.add(kGainLine, {gain});
  block.add(kPolesHeading);
  if (sketch)
    listSketchFormHeading(block);
  else
    block.add(kFormHeading);
  const Roots shown = problem::tidied(poles);
  for (int i = 0; i < shown.count; ++i) {
    const problem::PoleRow row = problem::poleRowOf(shown, i);
    if (sketch)
      listSketchPoleLine(block, row);
    else
      block.add(kPoleLine, {row.re, row.im, row.magnitude, row.angleDeg});
  }
}

void Dialogue::recordClosedLoop(float gain, const Roots& poles) {
  if (svc_.recorder == nullptr) return;
  const Roots shown = problem::tidied(poles);
  std::vector<PoleRow> rows;
  for (int i = 0; i < shown.count; ++i) rows.push_back(problem::poleRowOf(shown, i));
  svc_.recorder->sweptGain(problemNumber_, passNumber_, gain, rows);
}

void Dialogue::listClosedLoop(float gain, const Roots& poles) {
  if (st_.outputDestination == 0) return;
  formatClosedLoopBlock(gain, poles, svc_.sketch, block_);
  svc_.io.writeRecords(st_.outputDestination, block_);
}

void Dialogue::listClosedLoop(const textio::RecordText& block) {
  if (st_.outputDestination == 0) return;
  svc_.io.writeRecords(st_.outputDestination, block);
}

}  // namespace rl::dialogue
