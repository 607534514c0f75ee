// The closed-loop poles of the current gain and their block on the listing
// unit, in rectangular and polar form; the same poles for the recorder.
#include "dialogue/closed_loop.h"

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

}  // namespace

Roots closedLoopPolesOf(const Polynomial& ghNum, const Polynomial& ghDen, float gain) {
  Polynomial characteristic;
  numerics::characteristicPolynomial(ghDen.c, ghDen.order, ghNum.c, ghNum.order, gain,
                                     characteristic.c, characteristic.order);
  return rootsOf(characteristic);
}

void formatClosedLoopBlock(float gain, const Roots& poles, bool sketch, textio::RecordText& block) {
  block.clear();
  block.add(kGainLine, {gain});
  block.add(kPolesHeading);
  if (sketch)
    listSketchFormHeading(block);
  else
    block.add(kFormHeading);
  const Roots shown = tidied(poles);
  for (std::size_t i = 0; i < static_cast<std::size_t>(shown.count); ++i) {
    const float re = shown.re[i];
    const float im = shown.im[i];
    const float mag = magnitude(re, im);
    const float angle = numerics::angleInDegrees(re, im);
    if (sketch)
      listSketchPoleLine(block, re, im, mag, angle);
    else
      block.add(kPoleLine, {re, im, mag, angle});
  }
}

void Dialogue::recordClosedLoop(const Roots& poles) {
  if (svc_.recorder == nullptr) return;
  const Roots shown = tidied(poles);
  std::vector<PoleRecord> records;
  for (std::size_t i = 0; i < static_cast<std::size_t>(shown.count); ++i) {
    const float re = shown.re[i];
    const float im = shown.im[i];
    const sketch::DampingFrequency df = sketch::dampingOf(re, im);
    records.push_back({re, im, magnitude(re, im), numerics::angleInDegrees(re, im),
                       static_cast<float>(df.zeta), static_cast<float>(df.omegaN)});
  }
  svc_.recorder->sweptGain(problemNumber_, passNumber_, st_.currentGain, records);
}

Roots Dialogue::closedLoopPoles() const {
  return closedLoopPolesOf(st_.ghNum, st_.ghDen, st_.currentGain);
}

void Dialogue::listClosedLoop(const Roots& poles) {
  if (st_.outputDestination == 0) return;
  formatClosedLoopBlock(st_.currentGain, poles, svc_.sketch, block_);
  svc_.io.writeRecords(st_.outputDestination, block_);
}

void Dialogue::listClosedLoop(const textio::RecordText& block) {
  if (st_.outputDestination == 0) return;
  svc_.io.writeRecords(st_.outputDestination, block);
}

}  // namespace rl::dialogue
