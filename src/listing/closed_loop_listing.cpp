#include "listing/closed_loop_listing.h"

#include <array>

#include "listing/sketch_listing.h"
#include "problem/pole_row.h"

namespace rl::listing {
namespace {

using textio::Layout;

constexpr Layout kGainLine = R"L(5X,/,2X,"GAIN = ",E14.7)L";
constexpr Layout kPolesHeading = R"L(2X,"CLOSED LOOP POLES")L";
constexpr Layout kFormHeading = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
constexpr Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X)";

}  // namespace

void formatClosedLoopBlock(float gain, const problem::Roots& poles, bool sketch,
                           textio::RecordText& block) {
  block.clear();
  block.add(kGainLine, {gain});
  block.add(kPolesHeading);
  if (sketch)
    addSketchFormHeading(block);
  else
    block.add(kFormHeading);
  // Only the poles' own slots are copied, into storage left unset.
  std::array<float, problem::kSlots> shownRe;
  std::array<float, problem::kSlots> shownIm;
  problem::tidyInto(poles, shownRe, shownIm);
  for (int i = 0; i < poles.count; ++i) {
    const float re = shownRe[i];
    const float im = shownIm[i];
    if (sketch) {
      addSketchPoleLine(block, problem::poleRowOf(re, im));
      continue;
    }
    const problem::PolarForm polar = problem::polarFormOf(re, im);
    block.add(kPoleLine, {re, im, polar.magnitude, polar.angleDeg});
  }
}

}  // namespace rl::listing
