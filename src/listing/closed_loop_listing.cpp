#include "listing/closed_loop_listing.h"

#include <array>

#include "listing/sketch_listing.h"
#include "problem/pole_row.h"

namespace rl::listing {
namespace {

using textio::CompiledLayout;
using textio::Layout;

constexpr Layout kGainLine = R"L(5X,/,2X,"GAIN = ",E14.7)L";
constexpr Layout kPolesHeading = R"L(2X,"CLOSED LOOP POLES")L";
constexpr Layout kFormHeading = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
constexpr Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X)";

// A block is made for every gain of a long sweep: its layouts are walked
// once, here, and each line is a copy and its edits.
constexpr CompiledLayout kGainLineForGain{kGainLine, 1};
constexpr CompiledLayout kPolesHeadingText{kPolesHeading, 0};
constexpr CompiledLayout kFormHeadingText{kFormHeading, 0};
constexpr CompiledLayout kPoleLineForPole{kPoleLine, 4};

}  // namespace

void formatClosedLoopBlock(float gain, const problem::Roots& poles, bool sketch,
                           textio::RecordText& block) {
  block.clear();
  block.add(kGainLineForGain, {gain});
  block.add(kPolesHeadingText);
  if (sketch)
    addSketchFormHeading(block);
  else
    block.add(kFormHeadingText);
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
    block.add(kPoleLineForPole, {re, im, polar.magnitude, polar.angleDeg});
  }
}

}  // namespace rl::listing
