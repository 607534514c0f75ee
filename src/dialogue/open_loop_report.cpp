// The open-loop report: G(s)H(s), its zeros and poles, their listing on the
// listing unit and the extent of the zeros and poles for the plot scale; and
// the gain questions that open every plot pass.
//
// Listing lines go to the unit numbered by the output destination at the
// moment they are written; destination 0 writes none, but the roots and the
// extent are found all the same.
#include <cstdint>
#include <span>

#include "dialogue/dialogue.h"
#include "dialogue/sketch_listing.h"
#include "problem/open_loop.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::kConsole;
using textio::Layout;
using textio::TextIO;

constexpr Layout kNumeratorHeading = R"L(5X,/,2X,"NUMERATOR COEFFICIENTS OF GH")L";
constexpr Layout kZerosHeading = R"L(5X,/,2X,"OPEN LOOP ZEROS OF GH")L";
constexpr Layout kDenominatorHeading = R"L(5X,/,2X,"COEFFICIENTS OF DENOMINATOR OF GH")L";
constexpr Layout kPolesHeading = R"L(5X,/,2X,"OPEN LOOP POLES OF GH")L";
constexpr Layout kCoefficients = "4(2X,E11.4)";
constexpr Layout kRoot = "4X,2(E11.4,2X)";
constexpr Layout kEnd = R"L(2X,/,/,2X,"****************",/)L";

constexpr Layout kGainQuestion = R"L(2X,"GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER")L";
constexpr Layout kPointsQuestion = R"L(2X,"NUMBER OF ROOT LOCUS POINTS WANTED")L";

std::span<const float> coefficients(const Polynomial& p) {
  return std::span(p.c.data(), static_cast<std::size_t>(p.order) + 1);
}

// Slots 1 to order+1, four to a line.
void listCoefficients(TextIO& io, std::int16_t unit, const Layout& heading, const Polynomial& p) {
  io.writeFormatted(unit, heading);
  io.writeFormatted(unit, kCoefficients, {coefficients(p)});
}

void listRoots(TextIO& io, std::int16_t unit, const Layout& heading, const Roots& roots) {
  io.writeFormatted(unit, heading);
  for (int i = 0; i < roots.count; ++i) io.writeFormatted(unit, kRoot, {roots.re[i], roots.im[i]});
}

// The roots under `heading`, as the listing shows them; a constant has no
// heading.
void reportRoots(TextIO& io, std::int16_t unit, const Layout& heading, const Roots& found) {
  if (found.count == 0) return;
  listRoots(io, unit, heading, tidied(found));
}

// The coefficients and roots of GH on the listing unit.
void listOpenLoop(TextIO& io, std::int16_t unit, const OpenLoop& gh) {
  listCoefficients(io, unit, kNumeratorHeading, gh.num);
  reportRoots(io, unit, kZerosHeading, gh.roots.zeros);
  listCoefficients(io, unit, kDenominatorHeading, gh.den);
  reportRoots(io, unit, kPolesHeading, gh.roots.poles);
  io.writeFormatted(unit, kEnd);
}

}  // namespace

OpenLoop Dialogue::reportOpenLoop() {
  const std::int16_t unit = st_.outputDestination;
  OpenLoop gh = problem::openLoopOf(st_.problem);
  if (svc_.sketch) gh.rules = problem::sketchOf(st_.problem);
  if (unit != 0) listOpenLoop(svc_.io, unit, gh);
  traceOpenLoop(gh);
  if (svc_.sketch && unit != 0) listSketchRules(svc_.io, unit, gh.rules, &advice_);
  // A listed root is taken into the extent as the listing shows it.
  gh.extent = problem::extentOf(gh.roots, unit != 0);
  return gh;
}

void Dialogue::askGainSweep() {
  TextIO& io = svc_.io;
  questions_.ask([&] { io.writeFormatted(kConsole, kGainQuestion); },
                 [&] {
                   problem::GainSweep& s = st_.sweep;
                   io.readListDirected(kConsole, {s.initialGain, s.increment, s.multiplier});
                 });
  questions_.ask([&] { io.writeFormatted(kConsole, kPointsQuestion); },
                 [&] { io.readListDirected(kConsole, {st_.sweep.points}); });
}

}  // namespace rl::dialogue
