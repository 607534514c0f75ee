/*
 * Runs the root-locus design for the current problem, lists it and can save the compensated loop.
 * reportDesign drives the step and reaches saveDesign only when a file is named and a design was
 * chosen. The saved file holds four records: numerator and denominator of the compensated forward
 * path, then those of the unchanged H.
 */
#include "dialogue/design_step.h"

#include <array>
#include <span>

#include "design/problem_loop.h"
#include "dialogue/dialogue.h"
#include "dialogue/entry_limits.h"
#include "listing/design_listing.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

// The design file's unit: one the dialogue's own files never take.
constexpr textio::Unit kDesignUnit = 7;
constexpr textio::Layout kRecord = "I4,101(E12.4)";

// Writes order + 1 coefficients, so order 2 gives three after the order itself.
void writeRecord(textio::TextIO& io, const problem::Polynomial& p) {
  io.writeFormatted(kDesignUnit, kRecord,
                    {p.order, std::span(p.c.data(), static_cast<std::size_t>(p.order) + 1)});
}

}  // namespace

// Only the first %d is replaced: "loop%d.dat" becomes "loop3.dat" for problem 3.
std::string designFileName(const std::string& pattern, int problem) {
  const auto at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(problem) + pattern.substr(at + 2);
}

std::optional<design::DesignReport> Dialogue::reportDesign() {
  if (!svc_.design) return std::nullopt;
  const DesignRequest& request = *svc_.design;
  design::DesignReport report =
      design::designFor(design::loopOf(st_.problem), request.target, request.requirement);
  // Destination 0 is the screen alone, so the block is skipped but the report still returned.
  const std::int16_t unit = st_.outputDestination;
  if (unit != 0) svc_.io.writeRecords(unit, listing::designListing(report));
  if (request.file && report.chosen >= 0)
    saveDesign(report, designFileName(*request.file, problemNumber_));
  return report;
}

void Dialogue::saveDesign(const design::DesignReport& report, const std::string& name) {
  const problem::Problem& p = st_.problem;
  const design::OpenLoop forward =
      design::compensatedForward(report, design::loopOf(p).forward);
  // H's orders count too, since the open-loop products must fit 101 coefficients: orders 60 and 41
  // make 101, one too many.
  const auto num = design::narrowed(forward.num), den = design::narrowed(forward.den);
  // A compensated loop that the problem file cannot hold is not written.
  if (!num || !den || num->order + p.hNum.order > kMaxOrder ||
      den->order + p.hDen.order > kMaxOrder)
    return;
  textio::TextIO& io = svc_.io;
  io.openUnit(kDesignUnit, name, "UNKNOWN");
  // UNKNOWN also accepts an existing file, so writing must start from its first record.
  io.rewindUnit(kDesignUnit);
  const std::array<const problem::Polynomial*, 4> records{&*num, &*den, &p.hNum, &p.hDen};
  for (const problem::Polynomial* r : records) writeRecord(io, *r);
  io.closeUnit(kDesignUnit, "KEEP");
}

}  // namespace rl::dialogue
