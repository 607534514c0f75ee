// The open-loop report: G(s)H(s), its zeros and poles, their listing on the
// listing unit and the extent of the zeros and poles for the plot scale; and
// the gain questions that open every plot pass.
//
// Listing lines go to the unit numbered by the output destination at the
// moment they are written; destination 0 writes none, but the roots and the
// extent are found all the same.
#include <cmath>
#include <cstdint>
#include <span>

#include "dialogue/dialogue.h"
#include "dialogue/root_finder_call.h"
#include "dialogue/sketch_listing.h"
#include "numerics/polynomial_algebra.h"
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

void takeIntoExtent(PlotExtent& e, const Roots& roots) {
  for (int i = 0; i < roots.count; ++i) {
    if (roots.re[i] > e.highestReal) e.highestReal = roots.re[i];
    if (roots.re[i] < e.lowestReal) e.lowestReal = roots.re[i];
    if (roots.im[i] > e.highestImag) e.highestImag = roots.im[i];
  }
}

// Lists the roots under `heading` when there is a listing, and takes them
// into the extent as the listing shows them. With a listing a constant has
// no heading.
void reportRoots(TextIO& io, std::int16_t unit, const Layout& heading, const Roots& found,
                 PlotExtent& extent) {
  if (unit == 0) return takeIntoExtent(extent, found);
  if (found.count == 0) return;
  const Roots shown = tidied(found);
  listRoots(io, unit, heading, shown);
  takeIntoExtent(extent, shown);
}

// The coefficients and roots of GH on the listing unit (nothing for unit 0),
// and the extent of the roots, with start values that a problem without
// zeros and poles keeps.
PlotExtent listOpenLoop(TextIO& io, std::int16_t unit, const RunState& st,
                        const OpenLoopRoots& roots) {
  PlotExtent extent{1.0e10f, -1.0e10f, -1.0e10f};
  if (unit != 0) listCoefficients(io, unit, kNumeratorHeading, st.ghNum);
  reportRoots(io, unit, kZerosHeading, roots.zeros, extent);
  if (unit != 0) listCoefficients(io, unit, kDenominatorHeading, st.ghDen);
  reportRoots(io, unit, kPolesHeading, roots.poles, extent);
  if (unit != 0) io.writeFormatted(unit, kEnd);
  return extent;
}

// The y axis reaches at least half the lowest real part, so that poles far
// out on the real axis keep a plot of some height, and the x axis reaches
// into the right half plane.
void widen(PlotExtent& e) {
  const float halfLowest = std::fabs(e.lowestReal / 2.0f);
  if (e.highestImag < halfLowest) e.highestImag = halfLowest;
  if (!(e.highestReal > 0.0f)) e.highestReal = 0.5f;
}

}  // namespace

OpenLoopReport Dialogue::reportOpenLoop() {
  RunState& st = st_;
  const std::int16_t unit = st.outputDestination;
  numerics::multiplyPolynomials(st.gNum.c, st.gNum.order, st.hNum.c, st.hNum.order, st.ghNum.c,
                                st.ghNum.order);
  numerics::multiplyPolynomials(st.gDen.c, st.gDen.order, st.hDen.c, st.hDen.order, st.ghDen.c,
                                st.ghDen.order);
  OpenLoopReport report;
  report.roots = rootsOfOpenLoop(st.ghNum, st.ghDen);
  if (svc_.sketch) report.rules = sketchOf(st);
  report.extent = listOpenLoop(svc_.io, unit, st, report.roots);
  traceOpenLoop(report.rules);
  if (svc_.sketch && unit != 0) listSketchRules(svc_.io, unit, report.rules, &advice_);
  report.design = reportDesign(unit);
  widen(report.extent);
  return report;
}

OpenLoopRoots rootsOfOpenLoop(const Polynomial& ghNum, const Polynomial& ghDen) {
  return {rootsOf(ghNum), rootsOf(ghDen)};
}

void Dialogue::askGainSweep() {
  TextIO& io = svc_.io;
  questions_.ask([&] { io.writeFormatted(kConsole, kGainQuestion); },
                 [&] {
                   io.readListDirected(kConsole, {st_.initialGain, st_.increment, st_.multiplier});
                 });
  st_.currentGain = st_.initialGain;
  questions_.ask([&] { io.writeFormatted(kConsole, kPointsQuestion); },
                 [&] { io.readListDirected(kConsole, {st_.points}); });
}

}  // namespace rl::dialogue
