// The sketching-rules block of the listing and the damping columns of the
// closed-loop lines, written only with --sketch.
//
// Layouts (columns count the line-control blank as column 1; every number is
// E11.4; every line starts with at least one blank):
//
//   block heading     5X,/,2X,"ROOT LOCUS SKETCH RULES FOR K > 0"
//   not analysable    4X,"NOT AVAILABLE: ",A           (reason below)
//   sign note         4X,"LEADING COEFFICIENTS OF N AND D DIFFER IN SIGN: 0 DEGREE RULES"
//   branches          5X,/,2X,"BRANCHES",I4,4X,A,I4    A = "ZEROS AT INFINITY" or
//                                                      "POLES AT INFINITY (IMPROPER GH)"
//   no branches       4X,"NONE: GH IS A CONSTANT"
//   asymptotes        5X,/,2X,"ASYMPTOTES",I4,4X,"CENTROID",E11.4
//                     2X,"ANGLES (DEGREES)"
//                     4(2X,E11.4)                      four angles a line
//   no asymptotes     5X,/,2X,"ASYMPTOTES",4X,"NONE"
//   segments          5X,/,2X,"REAL AXIS ON THE LOCUS",/,6X,"FROM",11X,"TO"
//                     2X,E11.4,2X,E11.4                each end a number, or the
//                     2X,A,2X,E11.4 / ... A            text "  -INFINITY" / "  +INFINITY"
//   break points      5X,/,2X,"BREAK POINTS",/,6X,"SIGMA",10X,"GAIN"
//                     2X,2(E11.4,2X),A                 A = "BREAKAWAY", "BREAK-IN" or
//                                                      "INFLECTION"
//   axis crossings    5X,/,2X,"IMAGINARY AXIS CROSSINGS",/,6X,"OMEGA",10X,"GAIN"
//                     2X,2(E11.4,2X)                   the locus passes s = +-j omega
//   along the axis    4X,"THE LOCUS RUNS ALONG THE IMAGINARY AXIS"
//   departures        5X,/,2X,"DEPARTURE ANGLES AT COMPLEX POLES",/,
//                     6X,"REAL",11X,"IMAG",7X,"ANGLE (DEG)"
//                     2X,3(E11.4,2X)                   one line a branch
//                     2X,2(E11.4,2X),"UNDEFINED: ALSO A ZERO"
//   arrivals          the same under "ARRIVAL ANGLES AT COMPLEX ZEROS"
//   cancellations     5X,/,2X,"POLES CANCELLED BY ZEROS",/,6X,"REAL",11X,"IMAG",3X,"COUNT"
//                     2X,2(E11.4,2X),I5               only when N and D share a root
//   any empty list    4X,"NONE"
//   block end         2X,/,/,2X,"****************",/   as the open-loop report
//
//   pole heading      6X,"RECTANGULAR FORM",21X,"POLAR FORM",10X,"DAMPING",6X,"NAT. FREQ."
//   pole line         2X,2(E11.4,2X),8X,2(E11.4,2X),2(E11.4,2X)
//                     damping in columns 63 to 73, natural frequency in 76 to 86.
#include "dialogue/sketch_listing.h"

#include <array>
#include <cmath>
#include <complex>
#include <span>
#include <string_view>
#include <vector>

#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::Layout;
using textio::TextIO;

constexpr Layout kHeading = R"L(5X,/,2X,"ROOT LOCUS SKETCH RULES FOR K > 0")L";
constexpr Layout kNotAvailable = R"L(4X,"NOT AVAILABLE: ",A)L";
constexpr Layout kSignNote =
    R"L(4X,"LEADING COEFFICIENTS OF N AND D DIFFER IN SIGN: 0 DEGREE RULES")L";
constexpr Layout kBranches = R"L(5X,/,2X,"BRANCHES",I4,4X,A,I4)L";
constexpr Layout kConstant = R"L(4X,"NONE: GH IS A CONSTANT")L";
constexpr Layout kAsymptotes = R"L(5X,/,2X,"ASYMPTOTES",I4,4X,"CENTROID",E11.4)L";
constexpr Layout kAngleHeading = R"L(2X,"ANGLES (DEGREES)")L";
constexpr Layout kAngles = "4(2X,E11.4)";
constexpr Layout kNoAsymptotes = R"L(5X,/,2X,"ASYMPTOTES",4X,"NONE")L";
constexpr Layout kSegmentsHeading = R"L(5X,/,2X,"REAL AXIS ON THE LOCUS",/,6X,"FROM",11X,"TO")L";
constexpr Layout kSegment = "2X,E11.4,2X,E11.4";
constexpr Layout kSegmentFromInfinity = "2X,A,2X,E11.4";
constexpr Layout kSegmentToInfinity = "2X,E11.4,2X,A";
constexpr Layout kSegmentWhole = "2X,A,2X,A";
constexpr Layout kBreakHeading = R"L(5X,/,2X,"BREAK POINTS",/,6X,"SIGMA",10X,"GAIN")L";
constexpr Layout kBreak = "2X,2(E11.4,2X),A";
constexpr Layout kCrossingHeading =
    R"L(5X,/,2X,"IMAGINARY AXIS CROSSINGS",/,6X,"OMEGA",10X,"GAIN")L";
constexpr Layout kCrossing = "2X,2(E11.4,2X)";
constexpr Layout kAlongAxis = R"L(4X,"THE LOCUS RUNS ALONG THE IMAGINARY AXIS")L";
constexpr Layout kDepartureHeading =
    R"L(5X,/,2X,"DEPARTURE ANGLES AT COMPLEX POLES",/,6X,"REAL",11X,"IMAG",7X,"ANGLE (DEG)")L";
constexpr Layout kArrivalHeading =
    R"L(5X,/,2X,"ARRIVAL ANGLES AT COMPLEX ZEROS",/,6X,"REAL",11X,"IMAG",7X,"ANGLE (DEG)")L";
constexpr Layout kRootAngle = "2X,3(E11.4,2X)";
constexpr Layout kRootUndefined = R"L(2X,2(E11.4,2X),"UNDEFINED: ALSO A ZERO")L";
constexpr Layout kRootUndefinedPole = R"L(2X,2(E11.4,2X),"UNDEFINED: ALSO A POLE")L";
constexpr Layout kCancelHeading =
    R"L(5X,/,2X,"POLES CANCELLED BY ZEROS",/,6X,"REAL",11X,"IMAG",3X,"COUNT")L";
constexpr Layout kCancelled = "2X,2(E11.4,2X),I5";
constexpr Layout kNone = R"L(4X,"NONE")L";
constexpr Layout kEnd = R"L(2X,/,/,2X,"****************",/)L";

constexpr Layout kFormHeading =
    R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM",10X,"DAMPING",6X,"NAT. FREQ.")L";
constexpr Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X),2(E11.4,2X)";

// Eleven characters, the width of a number field.
constexpr std::string_view kMinusInfinity = "  -INFINITY";
constexpr std::string_view kPlusInfinity = "  +INFINITY";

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

void listBranches(TextIO& io, std::int16_t unit, const sketch::SketchRules& r) {
  const std::string_view kind = r.infinity == sketch::InfinityKind::PolesAtInfinity
                                    ? "POLES AT INFINITY (IMPROPER GH)"
                                    : "ZEROS AT INFINITY";
  io.writeFormatted(
      unit, kBranches,
      {static_cast<std::int16_t>(r.branches), kind, static_cast<std::int16_t>(r.infinityCount)});
}

void listAsymptotes(TextIO& io, std::int16_t unit, const sketch::Asymptotes& a) {
  if (a.count == 0) return io.writeFormatted(unit, kNoAsymptotes);
  io.writeFormatted(unit, kAsymptotes, {static_cast<std::int16_t>(a.count), single(a.centroid)});
  io.writeFormatted(unit, kAngleHeading);
  std::vector<float> angles;
  for (double d : a.anglesDeg) angles.push_back(single(d));
  io.writeFormatted(unit, kAngles, {std::span<const float>(angles)});
}

void listSegments(TextIO& io, std::int16_t unit, const std::vector<sketch::RealSegment>& segs) {
  io.writeFormatted(unit, kSegmentsHeading);
  if (segs.empty()) return io.writeFormatted(unit, kNone);
  for (const sketch::RealSegment& s : segs) {
    const bool fromInf = std::isinf(s.from);
    const bool toInf = std::isinf(s.to);
    if (fromInf && toInf) {
      io.writeFormatted(unit, kSegmentWhole, {kMinusInfinity, kPlusInfinity});
    } else if (fromInf) {
      io.writeFormatted(unit, kSegmentFromInfinity, {kMinusInfinity, single(s.to)});
    } else if (toInf) {
      io.writeFormatted(unit, kSegmentToInfinity, {single(s.from), kPlusInfinity});
    } else {
      io.writeFormatted(unit, kSegment, {single(s.from), single(s.to)});
    }
  }
}

void listBreakPoints(TextIO& io, std::int16_t unit, const std::vector<sketch::BreakPoint>& bps) {
  io.writeFormatted(unit, kBreakHeading);
  if (bps.empty()) return io.writeFormatted(unit, kNone);
  for (const sketch::BreakPoint& b : bps)
    io.writeFormatted(unit, kBreak, {single(b.sigma), single(b.gain), kindOf(b.kind)});
}

void listCrossings(TextIO& io, std::int16_t unit, const sketch::SketchRules& r) {
  io.writeFormatted(unit, kCrossingHeading);
  if (r.locusAlongImaginaryAxis) io.writeFormatted(unit, kAlongAxis);
  if (r.crossings.empty()) {
    if (!r.locusAlongImaginaryAxis) io.writeFormatted(unit, kNone);
    return;
  }
  for (const sketch::AxisCrossing& c : r.crossings)
    io.writeFormatted(unit, kCrossing, {single(c.omega), single(c.gain)});
}

void listRootAngles(TextIO& io, std::int16_t unit, const Layout& heading,
                    const Layout& undefinedLine, const std::vector<sketch::RootAngle>& roots) {
  io.writeFormatted(unit, heading);
  if (roots.empty()) return io.writeFormatted(unit, kNone);
  for (const sketch::RootAngle& a : roots) {
    const float re = single(a.root.real());
    const float im = single(a.root.imag());
    if (!a.defined || a.anglesDeg.empty()) {
      io.writeFormatted(unit, undefinedLine, {re, im});
      continue;
    }
    for (double d : a.anglesDeg) io.writeFormatted(unit, kRootAngle, {re, im, single(d)});
  }
}

void listCancellations(TextIO& io, std::int16_t unit,
                       const std::vector<sketch::CancelledRoot>& cancelled) {
  if (cancelled.empty()) return;
  io.writeFormatted(unit, kCancelHeading);
  for (const sketch::CancelledRoot& c : cancelled)
    io.writeFormatted(
        unit, kCancelled,
        {single(c.root.real()), single(c.root.imag()), static_cast<std::int16_t>(c.count)});
}

}  // namespace

void listSketchRules(TextIO& io, std::int16_t unit, const sketch::SketchRules& r,
                     const GainAdvice* advice) {
  io.writeFormatted(unit, kHeading);
  if (r.status != sketch::SketchStatus::Ok) {
    io.writeFormatted(unit, kNotAvailable, {reasonOf(r.status)});
  } else if (r.branches == 0) {
    io.writeFormatted(unit, kConstant);
  } else {
    if (r.negativeLeadingRatio) io.writeFormatted(unit, kSignNote);
    listBranches(io, unit, r);
    listAsymptotes(io, unit, r.asymptotes);
    listSegments(io, unit, r.segments);
    listBreakPoints(io, unit, r.breakPoints);
    listCrossings(io, unit, r);
    listRootAngles(io, unit, kDepartureHeading, kRootUndefined, r.departures);
    listRootAngles(io, unit, kArrivalHeading, kRootUndefinedPole, r.arrivals);
    if (advice != nullptr) listGainAdvice(io, unit, *advice);
    listCancellations(io, unit, r.cancellations);
  }
  io.writeFormatted(unit, kEnd);
}

void listSketchFormHeading(textio::RecordText& block) {
  block.add(kFormHeading);
}

void listSketchPoleLine(textio::RecordText& block, const problem::PoleRow& row) {
  block.add(kPoleLine,
            {row.re, row.im, row.magnitude, row.angleDeg, row.damping, row.naturalFrequency});
}

}  // namespace rl::dialogue
