// The open-loop report: G(s)H(s), its zeros and poles, their listing on the
// listing unit and the extent of the zeros and poles for the plot scale; and
// the gain questions that open every plot pass.
//
// Listing lines go to the unit numbered by the output destination at the
// moment they are written; destination 0 writes none, but the roots and the
// extent are found all the same.
#include <cstdint>

#include "dialogue/dialogue.h"
#include "listing/open_loop_listing.h"
#include "listing/sketch_listing.h"
#include "problem/open_loop.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::kConsole;
using textio::Layout;
using textio::TextIO;

constexpr Layout kGainQuestion = R"L(2X,"GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER")L";
constexpr Layout kPointsQuestion = R"L(2X,"NUMBER OF ROOT LOCUS POINTS WANTED")L";

}  // namespace

OpenLoop Dialogue::reportOpenLoop() {
  const std::int16_t unit = st_.outputDestination;
  OpenLoop gh = problem::openLoopOf(
      st_.problem, svc_.completeRoots ? problem::RootCompletion::On : problem::RootCompletion::Off);
  if (svc_.sketch) gh.rules = problem::sketchOf(st_.problem);
  if (unit != 0) svc_.io.writeRecords(unit, listing::openLoopListing(gh));
  traceOpenLoop(gh);
  if (svc_.sketch && unit != 0)
    svc_.io.writeRecords(unit, listing::sketchListing(gh.rules, &advice_));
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
