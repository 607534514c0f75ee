// The sketching-rules block of the listing and the damping columns of the
// closed-loop lines, written only with --sketch. Every line starts with at
// least one blank and every number is E11.4; the layouts below are the
// whole of the block's format.
#include "listing/sketch_listing.h"

#include <array>
#include <cmath>
#include <complex>
#include <span>
#include <string_view>
#include <vector>

#include "listing/gain_advice_listing.h"

namespace rl::listing {
namespace {

using textio::Layout;
using textio::RecordText;

// A heading that opens with 5X,/ is set off by a blank line. kAngleHeading has none because it
// continues the asymptotes part.
constexpr Layout kHeading = R"L(5X,/,2X,"ROOT LOCUS SKETCH RULES FOR K > 0")L";
constexpr Layout kNotAvailable = R"L(4X,"NOT AVAILABLE: ",A)L";
constexpr Layout kSignNote =
    R"L(4X,"LEADING COEFFICIENTS OF N AND D DIFFER IN SIGN: 0 DEGREE RULES")L";
// A: "ZEROS AT INFINITY" or "POLES AT INFINITY (IMPROPER GH)".
constexpr Layout kBranches = R"L(5X,/,2X,"BRANCHES",I4,4X,A,I4)L";
constexpr Layout kConstant = R"L(4X,"NONE: GH IS A CONSTANT")L";
constexpr Layout kAsymptotes = R"L(5X,/,2X,"ASYMPTOTES",I4,4X,"CENTROID",E11.4)L";
constexpr Layout kAngleHeading = R"L(2X,"ANGLES (DEGREES)")L";
constexpr Layout kAngles = "4(2X,E11.4)";  // four angles a line
constexpr Layout kNoAsymptotes = R"L(5X,/,2X,"ASYMPTOTES",4X,"NONE")L";
constexpr Layout kSegmentsHeading = R"L(5X,/,2X,"REAL AXIS ON THE LOCUS",/,6X,"FROM",11X,"TO")L";
// An infinite end is passed as text, so each mix of number and text needs its own layout: A where
// kMinusInfinity or kPlusInfinity goes, E11.4 where a value goes.
constexpr Layout kSegment = "2X,E11.4,2X,E11.4";
constexpr Layout kSegmentFromInfinity = "2X,A,2X,E11.4";
constexpr Layout kSegmentToInfinity = "2X,E11.4,2X,A";
constexpr Layout kSegmentWhole = "2X,A,2X,A";
constexpr Layout kBreakHeading = R"L(5X,/,2X,"BREAK POINTS",/,6X,"SIGMA",10X,"GAIN")L";
constexpr Layout kBreak = "2X,2(E11.4,2X),A";  // A: BREAKAWAY, BREAK-IN or INFLECTION
constexpr Layout kCrossingHeading =
    R"L(5X,/,2X,"IMAGINARY AXIS CROSSINGS",/,6X,"OMEGA",10X,"GAIN")L";
constexpr Layout kCrossing = "2X,2(E11.4,2X)";  // the locus passes s = +-j omega
constexpr Layout kAlongAxis = R"L(4X,"THE LOCUS RUNS ALONG THE IMAGINARY AXIS")L";
constexpr Layout kDepartureHeading =
    R"L(5X,/,2X,"DEPARTURE ANGLES AT COMPLEX POLES",/,6X,"REAL",11X,"IMAG",7X,"ANGLE (DEG)")L";
constexpr Layout kArrivalHeading =
    R"L(5X,/,2X,"ARRIVAL ANGLES AT COMPLEX ZEROS",/,6X,"REAL",11X,"IMAG",7X,"ANGLE (DEG)")L";
constexpr Layout kRootAngle = "2X,3(E11.4,2X)";  // one line a branch
// These two take only the root's real and imaginary parts; the words stand in place of the angle.
constexpr Layout kRootUndefined = R"L(2X,2(E11.4,2X),"UNDEFINED: ALSO A ZERO")L";
constexpr Layout kRootUndefinedPole = R"L(2X,2(E11.4,2X),"UNDEFINED: ALSO A POLE")L";
constexpr Layout kCancelHeading =
    R"L(5X,/,2X,"POLES CANCELLED BY ZEROS",/,6X,"REAL",11X,"IMAG",3X,"COUNT")L";
constexpr Layout kCancelled = "2X,2(E11.4,2X),I5";  // only when N and D share a root
constexpr Layout kNone = R"L(4X,"NONE")L";
constexpr Layout kEnd = R"L(2X,/,/,2X,"****************",/)L";  // as the open-loop report

constexpr Layout kFormHeading =
    R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM",10X,"DAMPING",6X,"NAT. FREQ.")L";
// Damping in columns 63 to 73, natural frequency in 76 to 86 (the line-control
// blank is column 1).
constexpr Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X),2(E11.4,2X)";
// Walked once: the lines of every gain's block are copies and edits.
constexpr textio::CompiledLayout kFormHeadingText{kFormHeading, 0};
// Six values fill a line. The first four fields match the plain pole line in
// closed_loop_listing.cpp, so the damping columns only extend it.
constexpr textio::CompiledLayout kPoleLineForPole{kPoleLine, 6};

// Eleven characters, the width of a number field.
constexpr std::string_view kMinusInfinity = "  -INFINITY";
constexpr std::string_view kPlusInfinity = "  +INFINITY";

// Ok has no reason text, since sketchListing asks only when the status is something else.
std::string_view reasonOf(sketch::SketchStatus status) {
  switch (status) {
    case sketch::SketchStatus::NonFiniteCoefficient:
      return "A COEFFICIENT OF GH IS NOT A FINITE NUMBER";
    case sketch::SketchStatus::ZeroNumerator:
      return "THE NUMERATOR OF GH IS ZERO";
    case sketch::SketchStatus::ZeroDenominator:
      return "THE DENOMINATOR OF GH IS ZERO";
    case sketch::SketchStatus::OrderTooHigh:
      return "AN ORDER OF GH IS OUTSIDE 0 TO 100";
    case sketch::SketchStatus::Ok:
      break;
  }
  return "";
}

std::string_view kindOf(sketch::BreakKind kind) {
  switch (kind) {
    case sketch::BreakKind::Breakaway:
      return "BREAKAWAY";
    case sketch::BreakKind::BreakIn:
      return "BREAK-IN";
    case sketch::BreakKind::Inflection:
      return "INFLECTION";
  }
  return "";
}

float single(double v) {
  return static_cast<float>(v);
}

// With branches 3 and infinityCount 2 the line reads BRANCHES 3, ZEROS AT INFINITY 2. The count
// comes from the same field for poles, so only the words tell the two cases apart.
void listBranches(RecordText& out, const sketch::SketchRules& r) {
  const std::string_view kind = r.infinity == sketch::InfinityKind::PolesAtInfinity
                                    ? "POLES AT INFINITY (IMPROPER GH)"
                                    : "ZEROS AT INFINITY";
  out.add(kBranches, {static_cast<std::int16_t>(r.branches), kind,
                      static_cast<std::int16_t>(r.infinityCount)});
}

void listAsymptotes(RecordText& out, const sketch::Asymptotes& a) {
  // Without asymptotes there is no centroid to print, so the part ends on one line. add returns
  // nothing, which is what lets a void function return its call.
  if (a.count == 0) return out.add(kNoAsymptotes);
  out.add(kAsymptotes, {static_cast<std::int16_t>(a.count), single(a.centroid)});
  out.add(kAngleHeading);
  // Gathered into one list so that a single add takes them all: the layout repeats after four, so
  // six angles fill one line and half of the next.
  std::vector<float> angles;
  for (double d : a.anglesDeg) angles.push_back(single(d));
  out.add(kAngles, {std::span<const float>(angles)});
}

void listSegments(RecordText& out, const std::vector<sketch::RealSegment>& segs) {
  out.add(kSegmentsHeading);
  if (segs.empty()) return out.add(kNone);
  for (const sketch::RealSegment& s : segs) {
    // isinf ignores the sign: an infinite from is printed as minus infinity and an infinite to as
    // plus infinity, so a segment has to run from left to right.
    const bool fromInf = std::isinf(s.from);
    const bool toInf = std::isinf(s.to);
    // Both ends are tested together first, since either single test would also match the whole
    // axis and send an infinity to a number field.
    if (fromInf && toInf) {
      out.add(kSegmentWhole, {kMinusInfinity, kPlusInfinity});
    } else if (fromInf) {
      out.add(kSegmentFromInfinity, {kMinusInfinity, single(s.to)});
    } else if (toInf) {
      out.add(kSegmentToInfinity, {single(s.from), kPlusInfinity});
    } else {
      out.add(kSegment, {single(s.from), single(s.to)});
    }
  }
}

void listBreakPoints(RecordText& out, const std::vector<sketch::BreakPoint>& bps) {
  out.add(kBreakHeading);
  if (bps.empty()) return out.add(kNone);
  for (const sketch::BreakPoint& b : bps)
    out.add(kBreak, {single(b.sigma), single(b.gain), kindOf(b.kind)});
}

void listCrossings(RecordText& out, const sketch::SketchRules& r) {
  out.add(kCrossingHeading);
  if (r.locusAlongImaginaryAxis) out.add(kAlongAxis);
  if (r.crossings.empty()) {
    // NONE would contradict the line about the axis, so it is written only when there is neither
    // that line nor a single crossing.
    if (!r.locusAlongImaginaryAxis) out.add(kNone);
    return;
  }
  for (const sketch::AxisCrossing& c : r.crossings)
    out.add(kCrossing, {single(c.omega), single(c.gain)});
}

// Serves poles and zeros alike: the caller's heading and undefinedLine carry the difference, a
// departure being undefined where the pole is also a zero, an arrival where the zero is also a
// pole.
void listRootAngles(RecordText& out, const Layout& heading, const Layout& undefinedLine,
                    const std::vector<sketch::RootAngle>& roots) {
  out.add(heading);
  if (roots.empty()) return out.add(kNone);
  for (const sketch::RootAngle& a : roots) {
    const float re = single(a.root.real());
    const float im = single(a.root.imag());
    // An empty angle list counts as undefined; otherwise the loop below would write nothing and
    // the root would vanish from the list.
    if (!a.defined || a.anglesDeg.empty()) {
      out.add(undefinedLine, {re, im});
      continue;
    }
    // The position is repeated for each angle: two angles at -1 + 2j give two lines that both
    // start with -1 and 2.
    for (double d : a.anglesDeg) out.add(kRootAngle, {re, im, single(d)});
  }
}

// Unlike break points or crossings, an empty list writes nothing here, not even NONE.
void listCancellations(RecordText& out, const std::vector<sketch::CancelledRoot>& cancelled) {
  if (cancelled.empty()) return;
  out.add(kCancelHeading);
  for (const sketch::CancelledRoot& c : cancelled)
    out.add(kCancelled,
            {single(c.root.real()), single(c.root.imag()), static_cast<std::int16_t>(c.count)});
}

}  // namespace

RecordText sketchListing(const sketch::SketchRules& r, const problem::GainAdvice* advice) {
  RecordText out;
  out.add(kHeading);
  // With a status other than Ok none of the rules is read: the block is its heading, the reason
  // and the closing line. Zero branches likewise gives one sentence in place of the parts.
  if (r.status != sketch::SketchStatus::Ok) {
    out.add(kNotAvailable, {reasonOf(r.status)});
  } else if (r.branches == 0) {
    out.add(kConstant);
  } else {
    if (r.negativeLeadingRatio) out.add(kSignNote);
    listBranches(out, r);
    listAsymptotes(out, r.asymptotes);
    listSegments(out, r.segments);
    listBreakPoints(out, r.breakPoints);
    listCrossings(out, r);
    listRootAngles(out, kDepartureHeading, kRootUndefined, r.departures);
    listRootAngles(out, kArrivalHeading, kRootUndefinedPole, r.arrivals);
    // A null advice leaves the gains part out and the other parts as they are.
    if (advice != nullptr) addGainAdvice(out, *advice);
    listCancellations(out, r.cancellations);
  }
  // Reached on all three paths, so the block closes with the asterisks even when no rules are
  // listed.
  out.add(kEnd);
  return out;
}

// Takes the place of the plain form heading when formatClosedLoopBlock is called with sketch set.
// It has to stay in step with addSketchPoleLine so that the titles sit over their columns.
void addSketchFormHeading(textio::RecordText& block) {
  block.add(kFormHeadingText);
}

void addSketchPoleLine(textio::RecordText& block, const problem::PoleRow& row) {
  // Values meet fields by position, so their order must follow kPoleLine: rectangular pair, polar
  // pair, then damping and natural frequency.
  block.add(kPoleLineForPole,
            {row.re, row.im, row.magnitude, row.angleDeg, row.damping, row.naturalFrequency});
}

}  // namespace rl::listing
