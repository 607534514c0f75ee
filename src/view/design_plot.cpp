/*
 * Shows a design's target poles and compensated locus on the plot and records both in the pass's
 * figure. withTargets widens the extent for the targets, and designedLocus makes the trace that
 * drawDesign and addDesign accept by pointer, null standing for no locus.
 */
#include "view/design_plot.h"

#include <array>
#include <optional>

#include "view/branch_plot.h"
#include "view/pass_figure.h"
#include "plot/plot_layer.h"
#include "trace/locus_trace.h"

namespace rl::view {
namespace {

// Each of the pair is tested on its own, and those inside are packed from index 0, so count covers
// just the filled slots. With neither inside, part and pen stay untouched.
void markTargets(plot::PlotLayer& plot, const problem::PlotWindow& w, design::Complex sd,
                 std::int16_t colour) {
  std::array<float, 2> x{}, y{};
  std::int16_t count = 0;
  for (const design::Complex s : {sd, std::conj(sd)}) {
    const auto re = static_cast<float>(s.real()), im = static_cast<float>(s.imag());
    if (!problem::contains(w, re, im)) continue;
    x[static_cast<std::size_t>(count)] = re;
    y[static_cast<std::size_t>(count)] = im;
    ++count;
  }
  if (count == 0) return;
  plot.setPart(draw::Part::DesignTarget);
  plot.setPen(plot::kSolidLine, colour, kTargetMarker, colour);
  plot.plotPoints(plot::Join::MarkersOnly, count, x, y);
}

}  // namespace

std::optional<trace::Trace> designedLocus(const design::DesignReport& design) {
  // Tested before the cast, which would turn -1 into a huge index.
  if (design.chosen < 0) return std::nullopt;
  const design::Design& d = design.designs[static_cast<std::size_t>(design.chosen)];
  // A design with a lag stage is traced with it, in place of the plain result.
  const design::DesignedLoop& l = d.withLag ? *d.withLag : d.result;
  return trace::traceLocus(l.loop.num, l.loop.den);
}

// Works on a copy. A target at -5 + 3i turns real limits -2 and 0 and a highest imaginary part of
// 1 into -5, 0 and 3.
problem::PlotExtent withTargets(problem::PlotExtent e, const design::DesignReport& design) {
  const auto re = static_cast<float>(design.sd.real()), im = static_cast<float>(design.sd.imag());
  if (re < e.lowestReal) e.lowestReal = re;
  if (re > e.highestReal) e.highestReal = re;
  if (im > e.highestImag) e.highestImag = im;
  return e;
}

void drawDesign(plot::PlotLayer& plot, const problem::PlotWindow& w,
                const design::DesignReport& design, const trace::Trace* designed,
                std::int16_t colour) {
  // The targets come second so that their markers lie over the locus.
  if (designed != nullptr) drawBranches(plot, w, *designed, colour, draw::Part::DesignBranch);
  markTargets(plot, w, design.sd, colour);
}

void addDesign(figure::PlotFigure& figure, const design::DesignReport& design,
               const trace::Trace* designed) {
  // Both go in whether or not the window holds them, unlike in markTargets.
  for (const design::Complex s : {design.sd, std::conj(design.sd)})
    figure.designTargets.push_back({s.real(), s.imag()});
  if (designed != nullptr) figure.designBranches = branchLines(*designed);
}

}  // namespace rl::view
