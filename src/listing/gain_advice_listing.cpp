// Every number is E11.4, in the sketch block's style; the layouts below are
// the whole of the part's format.
#include "listing/gain_advice_listing.h"

#include <string>
#include <string_view>

namespace rl::listing {
namespace {

using problem::GainEvent;
using problem::GainOfInterest;
using textio::Layout;

constexpr Layout kHeading = R"L(5X,/,2X,"GAINS OF INTEREST",/,6X,"GAIN",11X,"AT")L";
// A names the event; a damping ratio's is followed by "  NOT DOMINANT" or
// "  UNSTABLE" when so.
constexpr Layout kGain = "2X,E11.4,2X,A";
constexpr Layout kNone = R"L(4X,"NONE")L";
// Initial gain, increment, multiplier and number of points.
constexpr Layout kSweep = R"L(5X,/,2X,"SUGGESTED SWEEP",3(2X,E11.4),2X,"POINTS",I4)L";
constexpr Layout kNoSweep = R"L(5X,/,2X,"SUGGESTED SWEEP",4X,"NONE")L";

std::string_view eventName(GainEvent e) {
  switch (e) {
    case GainEvent::Breakaway:
      return "BREAKAWAY";
    case GainEvent::BreakIn:
      return "BREAK-IN";
    case GainEvent::Inflection:
      return "INFLECTION";
    case GainEvent::Crossing:
      return "IMAGINARY AXIS CROSSING";
    case GainEvent::Damping707:
      return "DAMPING RATIO 0.707";
    case GainEvent::Damping05:
      return "DAMPING RATIO 0.5";
    case GainEvent::TraceEnd:
      return "END OF THE TRACED LOCUS";
  }
  return "";
}

std::string lineText(const GainOfInterest& g) {
  std::string text(eventName(g.event));
  if (g.event != GainEvent::Damping707 && g.event != GainEvent::Damping05) return text;
  if (g.standing == problem::PairStanding::Unstable) return text + "  UNSTABLE";
  if (g.standing == problem::PairStanding::NotDominant) return text + "  NOT DOMINANT";
  return text;
}

}  // namespace

void addGainAdvice(textio::RecordText& out, const problem::GainAdvice& advice) {
  out.add(kHeading);
  if (advice.gains.empty()) out.add(kNone);
  for (const GainOfInterest& g : advice.gains)
    out.add(kGain, {static_cast<float>(g.gain), std::string_view(lineText(g))});
  if (!advice.sweep) return out.add(kNoSweep);
  const problem::SuggestedSweep& s = *advice.sweep;
  out.add(kSweep, {s.initialGain, s.increment, s.multiplier, s.points});
}

textio::RecordText gainAdviceListing(const problem::GainAdvice& advice) {
  textio::RecordText out;
  addGainAdvice(out, advice);
  return out;
}

}  // namespace rl::listing
