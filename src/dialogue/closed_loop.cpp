// The closed-loop poles of the current gain and their block on the listing
// unit, in rectangular and polar form; the same poles for the recorder.
#include "dialogue/closed_loop.h"

#include <array>
#include <cmath>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/root_finder_call.h"
#include "dialogue/sketch_listing.h"
#include "dialogue/sweep_recorder.h"
#include "numerics/measures.h"
#include "numerics/polynomial_algebra.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

constexpr textio::Layout kGainLine = R"L(5X,/,2X,"GAIN = ",E14.7)L";
constexpr textio::Layout kPolesHeading = R"L(2X,"CLOSED LOOP POLES")L";
constexpr textio::Layout kFormHeading = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
constexpr textio::Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X)";

// Modulus formed in double and rounded once, so a root the finder did not
// find (1.0E38 in both parts) still lists a finite magnitude.
float magnitude(float re, float im) {
  const double r = re;
  const double i = im;
  return static_cast<float>(std::sqrt(r * r + i * i));
}

void tidyRoots(RunState& st) {
  numerics::tidyRoots(st.rootRe, st.rootIm, usableOrder(st.closedLoop.order));
}

}  // namespace

void findClosedLoopPoles(RunState& st) {
  numerics::characteristicPolynomial(st.ghDen.c, st.ghDen.order, st.ghNum.c, st.ghNum.order,
                                     st.currentGain, st.closedLoop.c, st.closedLoop.order);
  copyReversed(st.closedLoop, st);
  findRoots(st, st.closedLoop.order);
}

void formatClosedLoopBlock(RunState& st, bool sketch, textio::RecordText& block) {
  block.clear();
  block.add(kGainLine, {st.currentGain});
  block.add(kPolesHeading);
  if (sketch)
    listSketchFormHeading(block);
  else
    block.add(kFormHeading);
  tidyRoots(st);
  const std::int16_t nc = usableOrder(st.closedLoop.order);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
    const float re = st.rootRe[i];
    const float im = st.rootIm[i];
    const float mag = magnitude(re, im);
    const float angle = numerics::angleInDegrees(re, im);
    if (sketch)
      listSketchPoleLine(block, re, im, mag, angle);
    else
      block.add(kPoleLine, {re, im, mag, angle});
  }
}

void Dialogue::recordClosedLoop() {
  if (svc_.recorder == nullptr) return;
  RunState& st = st_;
  const std::int16_t nc = usableOrder(st.closedLoop.order);
  // Tidied as the listing shows them, without touching the state's roots.
  std::array<float, numerics::kSlots> re = st.rootRe;
  std::array<float, numerics::kSlots> im = st.rootIm;
  numerics::tidyRoots(re, im, nc);
  std::vector<PoleRecord> poles;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
    const sketch::DampingFrequency df = sketch::dampingOf(re[i], im[i]);
    poles.push_back({re[i], im[i], magnitude(re[i], im[i]), numerics::angleInDegrees(re[i], im[i]),
                     static_cast<float>(df.zeta), static_cast<float>(df.omegaN)});
  }
  svc_.recorder->sweptGain(problemNumber_, passNumber_, st.currentGain, poles);
}

void Dialogue::closedLoopPoles() {
  findClosedLoopPoles(st_);
}

void Dialogue::listClosedLoop() {
  if (st_.outputDestination == 0) return;
  formatClosedLoopBlock(st_, svc_.sketch, block_);
  svc_.io.writeRecords(st_.outputDestination, block_);
}

void Dialogue::listClosedLoop(const textio::RecordText& block) {
  if (st_.outputDestination == 0) return;
  tidyRoots(st_);
  svc_.io.writeRecords(st_.outputDestination, block);
}

}  // namespace rl::dialogue
