#include "dialogue/design_step.h"

#include <array>
#include <cmath>
#include <span>

#include "dialogue/design_listing.h"
#include "dialogue/dialogue.h"
#include "dialogue/entry_limits.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

constexpr textio::Unit kDesignUnit = 7;
constexpr textio::Layout kRecord = "I4,101(E12.4)";

design::Coefficients widened(const numerics::Polynomial& p) {
  const auto n = static_cast<std::size_t>(usableOrder(p.order)) + 1;
  return design::Coefficients(p.c.begin(), p.c.begin() + static_cast<std::ptrdiff_t>(n));
}

// The coefficients rounded to single precision as the problem file holds
// them; none when they do not fit a record or are not all finite.
std::optional<numerics::Polynomial> narrowed(const design::Coefficients& c) {
  if (c.empty() || c.size() > static_cast<std::size_t>(numerics::kSlots)) return std::nullopt;
  numerics::Polynomial p;
  p.order = static_cast<std::int16_t>(c.size() - 1);
  for (std::size_t i = 0; i < c.size(); ++i) {
    p.c[i] = static_cast<float>(c[i]);
    if (!std::isfinite(p.c[i])) return std::nullopt;
  }
  return p;
}

void writeRecord(textio::TextIO& io, const numerics::Polynomial& p) {
  io.writeFormatted(kDesignUnit, kRecord,
                    {p.order, std::span(p.c.data(), static_cast<std::size_t>(p.order) + 1)});
}

}  // namespace

design::OpenLoop designLoopOf(const numerics::Polynomial& num, const numerics::Polynomial& den) {
  return {widened(num), widened(den)};
}

std::string designFileName(const std::string& pattern, int problem) {
  const auto at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(problem) + pattern.substr(at + 2);
}

std::optional<design::DesignReport> Dialogue::reportDesign(std::int16_t unit) {
  if (!svc_.design) return std::nullopt;
  const DesignRequest& request = *svc_.design;
  const design::Loop loop{designLoopOf(st_.gNum, st_.gDen), designLoopOf(st_.hNum, st_.hDen)};
  design::DesignReport report = design::designFor(loop, request.target, request.requirement);
  if (unit != 0) listDesign(svc_.io, unit, report);
  if (request.file && report.chosen >= 0) saveDesign(report, designFileName(*request.file, problemNumber_));
  return report;
}

void Dialogue::saveDesign(const design::DesignReport& report, const std::string& name) {
  const design::OpenLoop forward =
      design::compensatedForward(report, designLoopOf(st_.gNum, st_.gDen));
  const auto num = narrowed(forward.num), den = narrowed(forward.den);
  // A compensated loop that the problem file cannot hold is not written.
  if (!num || !den || num->order + st_.hNum.order > kMaxOrder ||
      den->order + st_.hDen.order > kMaxOrder)
    return;
  textio::TextIO& io = svc_.io;
  io.openUnit(kDesignUnit, name, "UNKNOWN");
  io.rewindUnit(kDesignUnit);
  const std::array<const numerics::Polynomial*, 4> records{&*num, &*den, &st_.hNum, &st_.hDen};
  for (const numerics::Polynomial* p : records) writeRecord(io, *p);
  io.closeUnit(kDesignUnit, "KEEP");
}

}  // namespace rl::dialogue
