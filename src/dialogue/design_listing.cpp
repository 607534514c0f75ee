/*
 * Writes a finished design report to a listing unit as a run of formatted records, working out
 * little beyond ratios, halves and the loop gain. The target and its angle come first, then each
 * design with its closed loop, the methods that gave no network, the design of least gain and, if
 * an error constant was required, the lag network. A design's own loop and its loop with the lag
 * go through the same function, so both show the same figures in the same order. Optional values
 * decide which lines appear.
 */
#include "dialogue/design_listing.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using design::DesignedLoop;
using design::DesignReport;
using design::Outcome;
using textio::Layout;
using textio::TextIO;

// The slash ends a record before any text, which sets the heading off from what was listed before
// it.
constexpr Layout kHeading =
    R"L(5X,/,2X,"ROOT LOCUS DESIGN FOR DAMPING RATIO",E11.4,2X,"NATURAL FREQUENCY",E11.4)L";
constexpr Layout kTarget = R"L(2X,"TARGET POLES",E11.4," +-J",E11.4)L";
constexpr Layout kAngle = R"L(2X,"ANGLE OF GH AT THE TARGET",E11.4," DEGREES")L";
constexpr Layout kDeficiency = R"L(2X,"ANGLE DEFICIENCY",E11.4," DEGREES")L";
constexpr Layout kSentence = "2X,A";
constexpr Layout kEachNetwork =
    R"L(2X,"OVER 60 DEGREES: TWO IDENTICAL NETWORKS, EACH SUPPLYING",E11.4," DEGREES")L";
constexpr Layout kDesignHeading = "5X,/,2X,A";
// Each letter stands 13 columns after the one before, the width of one E11.4 and its 2X, so the
// headings keep their place over the numbers; a change to one record needs the same in the other.
constexpr Layout kNetwork = R"L(6X,"Z",12X,"P",12X,"P/Z",/,2X,3(E11.4,2X))L";
constexpr Layout kGain = R"L(6X,"GAIN K",7X,"LOOP GAIN",/,2X,2(E11.4,2X))L";
constexpr Layout kPolesHeading =
    R"L(2X,"CLOSED LOOP POLES",/,6X,"REAL",11X,"IMAG",7X,"DISTANCE")L";
constexpr Layout kPole = "2X,3(E11.4,2X),A";
constexpr Layout kConstantsHeading = R"L(2X,"ERROR CONSTANTS")L";
constexpr Layout kConstant = "2X,A,2X,E11.4";
// The quoted text is padded to 11 characters, the width of E11.4, so that it ends in the column
// where a number would.
constexpr Layout kInfiniteConstant = R"L(2X,A,2X,"   INFINITE")L";
constexpr Layout kStepHeading = R"L(2X,"STEP RESPONSE")L";
constexpr Layout kFigure = "2X,A,E11.4";
constexpr Layout kNoFigure = R"L(2X,A,"       NONE")L";
constexpr Layout kLeast = R"L(5X,/,2X,"LEAST GAIN: ",A)L";
constexpr Layout kLagHeading = R"L(5X,/,2X,"LAG NETWORK (S+ZL)/(S+PL) FOR ",A," =",E11.4)L";
constexpr Layout kLag =
    R"L(6X,"ZL",11X,"PL",11X,"ZL/PL",7X,"ANGLE (DEG)",/,2X,4(E11.4,2X))L";
constexpr Layout kEnd = R"L(2X,/,/,2X,"****************",/)L";

// Narrows to single precision for the E fields, which print four significant digits, fewer than a
// float holds.
float f(double v) {
  return static_cast<float>(v);
}

// Without a default case, a compiler that warns of unhandled enumerators can point to an outcome
// added later; the empty text after the switch serves values outside the list.
std::string_view outcomeText(Outcome o) {
  switch (o) {
    case Outcome::OnTheLocus:
      return "THE LOCUS PASSES THROUGH THE TARGET: ONLY THE GAIN IS NEEDED";
    case Outcome::LeadNetworks:
      return "ONE LEAD NETWORK SUPPLIES THE DEFICIENCY";
    case Outcome::AngleInExcess:
      return "THE ANGLE IS IN EXCESS: A LEAD NETWORK CANNOT HELP, A LAG NETWORK WOULD";
    case Outcome::BeyondTwoNetworks:
      return "OVER 120 DEGREES: MORE THAN TWO LEAD NETWORKS SHOULD GIVE - NOT DESIGNED";
    case Outcome::NoLeadNetwork:
      return "NEITHER METHOD GIVES A NETWORK WITH 0 < Z < P - NOT DESIGNED";
    case Outcome::TargetIsOpenLoopRoot:
      return "THE TARGET IS A ZERO OR A POLE OF GH - NOT DESIGNED";
  }
  return "";
}

// No method means the gain alone was enough. Otherwise the network's form depends on the count in
// lead, and the method's name is joined to it.
std::string methodName(const design::Design& d) {
  if (!d.method) return "GAIN ONLY";
  const bool two = d.lead && d.lead->count == 2;
  std::string name = two ? "TWO LEAD NETWORKS ((S+Z)/(S+P))**2, " : "LEAD NETWORK (S+Z)/(S+P), ";
  return name + (*d.method == design::LeadMethod::Bisector ? "BISECTOR METHOD"
                                                           : "ZERO UNDER THE TARGET");
}

std::string_view unavailableText(design::LeadMethod m) {
  return m == design::LeadMethod::Bisector
             ? "BISECTOR METHOD: NO NETWORK WITH 0 < Z < P"
             : "ZERO UNDER THE TARGET: NO NETWORK WITH 0 < Z < P";
}

// An empty constant stands for an infinite one, not for one that is unknown.
void listConstant(TextIO& io, std::int16_t unit, std::string_view name,
                  const design::ErrorConstant& c) {
  if (c)
    io.writeFormatted(unit, kConstant, {name, f(*c)});
  else
    io.writeFormatted(unit, kInfiniteConstant, {name});
}

// The target mark wins when a pole is both the target and cancelled, as there is room for one
// note.
std::string_view poleNote(const design::ClosedLoopPole& p) {
  if (p.target) return "TARGET";
  if (p.cancelled) return "CANCELLED BY A ZERO";
  return "";
}

void listFigure(TextIO& io, std::int16_t unit, std::string_view name,
                const std::optional<double>& value) {
  if (value)
    io.writeFormatted(unit, kFigure, {name, f(*value)});
  else
    io.writeFormatted(unit, kNoFigure, {name});
}

// The true figures of a stable response; one sentence otherwise.
void listStep(TextIO& io, std::int16_t unit, const response::StepResponse& step) {
  io.writeFormatted(unit, kStepHeading);
  if (!step.figures) {
    std::string word = response::stabilityWord(step);
    // toupper is defined only for EOF and unsigned char values, so a plain char that may be
    // negative is converted first.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    io.writeFormatted(unit, kSentence, {"NO FIGURES: THE CLOSED LOOP IS " + word});
    return;
  }
  const response::StepFigures& s = *step.figures;
  // The names are all padded to 16 characters because the layout puts the number directly after
  // them; a new name needs the same length to keep the column straight.
  listFigure(io, unit, "FINAL VALUE     ", s.finalValue);
  listFigure(io, unit, "OVERSHOOT (%)   ", s.overshootPercent);
  listFigure(io, unit, "PEAK TIME       ", s.peakTime);
  listFigure(io, unit, "RISE TIME 10-90 ", s.riseTime);
  listFigure(io, unit, "SETTLING TIME 2%", s.settlingTime);
}

void listLoop(TextIO& io, std::int16_t unit, const DesignedLoop& l, const DesignReport& r) {
  io.writeFormatted(unit, kGain, {f(l.gain), f(design::loopGain(l.loop, l.gain))});
  io.writeFormatted(unit, kPolesHeading);
  for (const design::ClosedLoopPole& p : l.poles)
    io.writeFormatted(unit, kPole,
                      {f(p.pole.real()), f(p.pole.imag()), f(p.distance), poleNote(p)});
  // The factor 5 is only wording here: the choice rests on the flag alone, so the sentence must
  // follow any change to the rule behind the flag.
  io.writeFormatted(unit, kSentence,
                    {l.dominant ? "THE TARGET PAIR IS DOMINANT: THE OTHER POLES LIE 5 OR MORE TIMES AS FAR LEFT"
                                : "THE TARGET PAIR IS NOT DOMINANT"});
  io.writeFormatted(unit, kConstantsHeading);
  listConstant(io, unit, "KP", l.constants.kp);
  listConstant(io, unit, "KV", l.constants.kv);
  listConstant(io, unit, "KA", l.constants.ka);
  listStep(io, unit, l.step);
  (void)r;
}

std::string_view kindName(design::ErrorKind k) {
  switch (k) {
    case design::ErrorKind::Position:
      return "KP";
    case design::ErrorKind::Velocity:
      return "KV";
    case design::ErrorKind::Acceleration:
      return "KA";
  }
  return "";
}

// Needs a requirement and a chosen index that is not negative, since both are used without a test;
// listDesign checks them before it calls.
void listLag(TextIO& io, std::int16_t unit, const DesignReport& r) {
  const design::ErrorRequirement& need = *r.requirement;
  io.writeFormatted(unit, kLagHeading, {kindName(need.kind), f(need.value)});
  const design::Design& d = r.designs[static_cast<std::size_t>(r.chosen)];
  switch (r.lag) {
    case design::LagOutcome::AlreadyMet:
      io.writeFormatted(unit, kSentence, {"THE CONSTANT IS ALREADY AS LARGE: NO LAG NEEDED"});
      return;
    case design::LagOutcome::CannotRaise:
      io.writeFormatted(unit, kSentence,
                        {"A LAG NETWORK CANNOT RAISE A CONSTANT THAT IS ZERO OR NEGATIVE"});
      return;
    case design::LagOutcome::Added:
    case design::LagOutcome::NotAsked:
      break;
  }
  // Both the network and the loop closed with it are needed; if either is absent, the lag heading
  // stands alone.
  if (!d.lag || !d.withLag) return;
  // The ratio is zero over pole, the reverse of the lead network's: a zero at 0.1 and a pole at
  // 0.01 list as 10.
  io.writeFormatted(unit, kLag,
                    {f(d.lag->zero), f(d.lag->pole), f(d.lag->zero / d.lag->pole), f(d.lag->angleDeg)});
  listLoop(io, unit, *d.withLag, r);
}

}  // namespace

void listDesign(TextIO& io, std::int16_t unit, const DesignReport& r) {
  io.writeFormatted(unit, kHeading, {f(r.target.zeta), f(r.target.omegaN)});
  io.writeFormatted(unit, kTarget, {f(r.sd.real()), f(r.sd.imag())});
  // At a zero GH vanishes and at a pole it is infinite, so it has no angle there to list.
  if (r.outcome != Outcome::TargetIsOpenLoopRoot) {
    io.writeFormatted(unit, kAngle, {f(r.angleDeg)});
    io.writeFormatted(unit, kDeficiency, {f(r.deficiencyDeg)});
  }
  // Two networks share the deficiency equally, so 80 degrees lists as 40 for each. This line
  // replaces the outcome's sentence, which speaks of one lead network.
  if (r.networks == 2)
    io.writeFormatted(unit, kEachNetwork, {f(r.deficiencyDeg / 2.0)});
  else
    io.writeFormatted(unit, kSentence, {outcomeText(r.outcome)});
  for (const design::Design& d : r.designs) {
    io.writeFormatted(unit, kDesignHeading, {methodName(d)});
    if (d.lead)
      io.writeFormatted(unit, kNetwork,
                        {f(d.lead->zero), f(d.lead->pole), f(d.lead->pole / d.lead->zero)});
    listLoop(io, unit, d.result, r);
  }
  for (design::LeadMethod m : r.unavailable)
    io.writeFormatted(unit, kDesignHeading, {unavailableText(m)});
  // With a single design there is nothing to compare. With more, chosen must be a valid index into
  // designs.
  if (r.designs.size() > 1)
    io.writeFormatted(unit, kLeast, {methodName(r.designs[static_cast<std::size_t>(r.chosen)])});
  if (r.requirement && r.chosen >= 0) listLag(io, unit, r);
  io.writeFormatted(unit, kEnd);
}

}  // namespace rl::dialogue
