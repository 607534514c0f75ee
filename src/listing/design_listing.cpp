/*
 * Lays out a finished design report as listing records, computing little beyond ratios and halves.
 * designListing sets the order: target, angles, outcome, a block for each design, the methods that
 * gave no network, the least-gain choice and the lag part. listLoop serves both a design's own
 * loop and the loop with the lag network added, so a change there shows in both. Optional values
 * decide between a number and a word in its place.
 */
#include "listing/design_listing.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>


namespace rl::listing {
namespace {

using design::DesignedLoop;
using design::DesignReport;
using design::Outcome;
using textio::Layout;
using textio::RecordText;

// In these layouts nX gives blanks, / ends a line, and A and E11.4 take the next value in the list
// passed to add. An opening 5X,/ therefore sets a blank line before the heading.
constexpr Layout kHeading =
    R"L(5X,/,2X,"ROOT LOCUS DESIGN FOR DAMPING RATIO",E11.4,2X,"NATURAL FREQUENCY",E11.4)L";
constexpr Layout kTarget = R"L(2X,"TARGET POLES",E11.4," +-J",E11.4)L";
constexpr Layout kAngle = R"L(2X,"ANGLE OF GH AT THE TARGET",E11.4," DEGREES")L";
constexpr Layout kDeficiency = R"L(2X,"ANGLE DEFICIENCY",E11.4," DEGREES")L";
constexpr Layout kSentence = "2X,A";
constexpr Layout kEachNetwork =
    R"L(2X,"OVER 60 DEGREES: TWO IDENTICAL NETWORKS, EACH SUPPLYING",E11.4," DEGREES")L";
constexpr Layout kDesignHeading = "5X,/,2X,A";
constexpr Layout kNetwork = R"L(6X,"Z",12X,"P",12X,"P/Z",/,2X,3(E11.4,2X))L";
constexpr Layout kGain = R"L(6X,"GAIN K",7X,"LOOP GAIN",/,2X,2(E11.4,2X))L";
constexpr Layout kPolesHeading =
    R"L(2X,"CLOSED LOOP POLES",/,6X,"REAL",11X,"IMAG",7X,"DISTANCE")L";
constexpr Layout kPole = "2X,3(E11.4,2X),A";
constexpr Layout kConstantsHeading = R"L(2X,"ERROR CONSTANTS")L";
constexpr Layout kConstant = "2X,A,2X,E11.4";
// The word is padded to eleven characters, the width of E11.4, so it ends where a number would.
constexpr Layout kInfiniteConstant = R"L(2X,A,2X,"   INFINITE")L";
constexpr Layout kStepHeading = R"L(2X,"STEP RESPONSE")L";
constexpr Layout kFigure = "2X,A,E11.4";
constexpr Layout kNoFigure = R"L(2X,A,"       NONE")L";
constexpr Layout kLeast = R"L(5X,/,2X,"LEAST GAIN: ",A)L";
constexpr Layout kLagHeading = R"L(5X,/,2X,"LAG NETWORK (S+ZL)/(S+PL) FOR ",A," =",E11.4)L";
constexpr Layout kLag =
    R"L(6X,"ZL",11X,"PL",11X,"ZL/PL",7X,"ANGLE (DEG)",/,2X,4(E11.4,2X))L";
constexpr Layout kEnd = R"L(2X,/,/,2X,"****************",/)L";

float f(double v) {
  return static_cast<float>(v);
}

// There is no default label, so a compiler that checks enum switches can report an Outcome added
// without a sentence; the last return covers values outside the enum.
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

// A design without a method has no network to name. Otherwise the lead's count picks the wording:
// count 2 with Bisector gives "TWO LEAD NETWORKS ((S+Z)/(S+P))**2, BISECTOR METHOD".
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

// An empty constant stands for an infinite one, not for a missing value.
void listConstant(RecordText& out, std::string_view name,
                  const design::ErrorConstant& c) {
  if (c)
    out.add(kConstant, {name, f(*c)});
  else
    out.add(kInfiniteConstant, {name});
}

std::string_view poleNote(const design::ClosedLoopPole& p) {
  // The target mark wins when a pole carries both flags.
  if (p.target) return "TARGET";
  if (p.cancelled) return "CANCELLED BY A ZERO";
  return "";
}

// kFigure puts no blanks between label and number, so listStep pads each name to 16 characters to
// keep the numbers in one column.
void listFigure(RecordText& out, std::string_view name,
                const std::optional<double>& value) {
  if (value)
    out.add(kFigure, {name, f(*value)});
  else
    out.add(kNoFigure, {name});
}

// The true figures of a stable response; one sentence otherwise.
void listStep(RecordText& out, const response::StepResponse& step) {
  out.add(kStepHeading);
  if (!step.figures) {
    std::string word = response::stabilityWord(step);
    // toupper needs a value that fits unsigned char, so the inner cast keeps negative char values
    // away from it.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.add(kSentence, {"NO FIGURES: THE CLOSED LOOP IS " + word});
    return;
  }
  const response::StepFigures& s = *step.figures;
  listFigure(out, "FINAL VALUE     ", s.finalValue);
  listFigure(out, "OVERSHOOT (%)   ", s.overshootPercent);
  listFigure(out, "PEAK TIME       ", s.peakTime);
  listFigure(out, "RISE TIME 10-90 ", s.riseTime);
  listFigure(out, "SETTLING TIME 2%", s.settlingTime);
}

void listLoop(RecordText& out, const DesignedLoop& l, const DesignReport& r) {
  out.add(kGain, {f(l.gain), f(design::loopGain(l.loop, l.gain))});
  out.add(kPolesHeading);
  for (const design::ClosedLoopPole& p : l.poles)
    out.add(kPole,
                      {f(p.pole.real()), f(p.pole.imag()), f(p.distance), poleNote(p)});
  out.add(kSentence,
                    {l.dominant ? "THE TARGET PAIR IS DOMINANT: THE OTHER POLES LIE 5 OR MORE TIMES AS FAR LEFT"
                                : "THE TARGET PAIR IS NOT DOMINANT"});
  out.add(kConstantsHeading);
  listConstant(out, "KP", l.constants.kp);
  listConstant(out, "KV", l.constants.kv);
  listConstant(out, "KA", l.constants.ka);
  listStep(out, l.step);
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

// designListing calls this only with a requirement present and chosen at 0 or above; the
// dereference and the index below rely on that.
void listLag(RecordText& out, const DesignReport& r) {
  const design::ErrorRequirement& need = *r.requirement;
  out.add(kLagHeading, {kindName(need.kind), f(need.value)});
  const design::Design& d = r.designs[static_cast<std::size_t>(r.chosen)];
  switch (r.lag) {
    case design::LagOutcome::AlreadyMet:
      out.add(kSentence, {"THE CONSTANT IS ALREADY AS LARGE: NO LAG NEEDED"});
      return;
    case design::LagOutcome::CannotRaise:
      out.add(kSentence,
                        {"A LAG NETWORK CANNOT RAISE A CONSTANT THAT IS ZERO OR NEGATIVE"});
      return;
    case design::LagOutcome::Added:
    case design::LagOutcome::NotAsked:
      break;
  }
  // Both the network and its loop are needed: the first fills kLag, the second goes to listLoop.
  // If one is absent, the part ends after its heading.
  if (!d.lag || !d.withLag) return;
  // With zero 0.1 and pole 0.01 the third column shows 10.
  out.add(kLag,
                    {f(d.lag->zero), f(d.lag->pole), f(d.lag->zero / d.lag->pole), f(d.lag->angleDeg)});
  listLoop(out, *d.withLag, r);
}

}  // namespace

RecordText designListing(const DesignReport& r) {
  RecordText out;
  out.add(kHeading, {f(r.target.zeta), f(r.target.omegaN)});
  out.add(kTarget, {f(r.sd.real()), f(r.sd.imag())});
  // At a zero or a pole GH is 0 or infinite and has no angle, so both angle lines are left out.
  if (r.outcome != Outcome::TargetIsOpenLoopRoot) {
    out.add(kAngle, {f(r.angleDeg)});
    out.add(kDeficiency, {f(r.deficiencyDeg)});
  }
  // Two networks share the deficiency equally, so 100 degrees shows 50 for each. This line
  // replaces the outcome sentence, whose LeadNetworks wording speaks of one network.
  if (r.networks == 2)
    out.add(kEachNetwork, {f(r.deficiencyDeg / 2.0)});
  else
    out.add(kSentence, {outcomeText(r.outcome)});
  for (const design::Design& d : r.designs) {
    out.add(kDesignHeading, {methodName(d)});
    if (d.lead)
      out.add(kNetwork,
                        {f(d.lead->zero), f(d.lead->pole), f(d.lead->pole / d.lead->zero)});
    listLoop(out, d.result, r);
  }
  for (design::LeadMethod m : r.unavailable)
    out.add(kDesignHeading, {unavailableText(m)});
  // A single design leaves nothing to compare. With two or more, chosen must be a valid index into
  // designs.
  if (r.designs.size() > 1)
    out.add(kLeast, {methodName(r.designs[static_cast<std::size_t>(r.chosen)])});
  if (r.requirement && r.chosen >= 0) listLag(out, r);
  out.add(kEnd);
  return out;
}

}  // namespace rl::listing
