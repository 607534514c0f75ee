// One plot pass: both axis scales (asked for when the extent is out of the
// automatic range), the frame, axes, grid and open-loop markers, the gain
// sweep with its listing, and the key wait that ends or extends the pass.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "dialogue/closed_loop_source.h"
#include "dialogue/dialogue.h"
#include "dialogue/display_mode_answer.h"
#include "plot/plot_layer.h"
#include "seams/keyboard.h"
#include "textio/textio.h"
#include "view/branch_plot.h"
#include "view/damping_grid.h"
#include "view/design_plot.h"
#include "view/pass_figure.h"
#include "view/plot_marks.h"
#include "view/sketch_plot.h"

namespace rl::dialogue {
namespace {

constexpr textio::Layout kMessage = "A";
constexpr textio::Layout kPrompt = R"L(A,\)L";

constexpr std::string_view kOutOfRange = "    Data out of autoscaling range.";
constexpr std::string_view kAskMaximum = "    Enter maximum scale value. ==> ";
constexpr std::string_view kAskMinimum = "    Enter minimum scale value. ==> ";
constexpr std::string_view kAskDivisions = "    Enter number of major divisions ==> ";
constexpr std::string_view kRejected =
    " SCALE MAXIMUM MUST EXCEED MINIMUM, DIVISIONS MUST BE ABOVE 0";

constexpr std::int16_t kLocusMarker = '*';
constexpr std::int16_t kMorePoints = 20;

struct StepRow {
  float rangeUpTo;
  float step;
  std::int16_t decimals;
};

constexpr std::array<StepRow, 13> kSteps = {{
    {1.0f, 0.1f, 1},
    {2.0f, 0.2f, 1},
    {5.0f, 0.5f, 1},
    {10.0f, 1.0f, 0},
    {20.0f, 2.0f, 0},
    {50.0f, 5.0f, 0},
    {100.0f, 10.0f, 0},
    {200.0f, 20.0f, 0},
    {500.0f, 50.0f, 0},
    {1000.0f, 100.0f, 0},
    {2000.0f, 200.0f, 0},
    {5000.0f, 500.0f, 0},
    {10000.0f, 1000.0f, 0},
}};

// The first row whose bound the range does not exceed; null above the table
// (and for a range that is not a number).
const StepRow* stepFor(float range) {
  for (const StepRow& row : kSteps)
    if (range <= row.rangeUpTo) return &row;
  return nullptr;
}

// For high >= 0: the first sum of steps from 0 that is at least 0.99 x high.
// A sum that no longer grows in single precision ends the count.
float topFromZero(float high, float step) {
  const float target = 0.99f * high;
  float sum = 0.0f;
  while (sum < target) {
    const float next = sum + step;
    if (!(next > sum)) break;
    sum = next;
  }
  return sum;
}

// For high < 0: the last multiple of the step below 0 that is still above
// 1.01 x high, counting the subtractions.
float topBelowZero(float high, float step) {
  const float limit = 1.01f * high;
  float value = 0.0f;
  int n = 0;
  while (value > limit) {
    const float next = value - step;
    if (!(next < value)) break;
    value = next;
    --n;
  }
  return step * static_cast<float>(n + 1);
}

void askReal(textio::TextIO& io, Questions& q, std::string_view prompt, float& value) {
  q.ask([&] { io.writeFormatted(textio::kConsole, kPrompt, {prompt}); },
        [&] { io.readListDirected(textio::kConsole, {value}); });
}

// The manual scale: maximum, minimum and number of major divisions, asked
// again until the maximum exceeds the minimum and the divisions are above 0.
void askScale(textio::TextIO& io, Questions& q, float& top, float& step) {
  float minimum = 0.0f;
  float divisions = 0.0f;
  for (;;) {
    askReal(io, q, kAskMaximum, top);
    askReal(io, q, kAskMinimum, minimum);
    askReal(io, q, kAskDivisions, divisions);
    if (divisions > 0.0f && top > minimum) break;
    io.writeFormatted(textio::kConsole, kMessage, {kRejected});
  }
  step = (top - minimum) / divisions;
}

// The two-colour screen draws everything in colour 1, whatever the colour
// fields hold, so that no part of the plot vanishes into the background.
std::int16_t penColour(const RunState& st, std::int16_t field) {
  return st.displayModeAnswer == kTwoColourAnswer ? std::int16_t{1} : field;
}

// Lets go of the file lines a sweep's source keeps, however the sweep ends,
// before the source and its memory go.
class KeptLinesRelease {
 public:
  KeptLinesRelease(textio::TextIO& io, textio::Unit unit) : io_(io), unit_(unit) {}
  ~KeptLinesRelease() { io_.releaseKeptLines(unit_); }
  KeptLinesRelease(const KeptLinesRelease&) = delete;
  KeptLinesRelease& operator=(const KeptLinesRelease&) = delete;

 private:
  textio::TextIO& io_;
  textio::Unit unit_;
};

// The design's own colour: light green on the sixteen-colour screen, the
// open-loop markers' colour on the others.
std::int16_t designColour(const RunState& st) {
  return st.displayModeAnswer == kSixteenColourAnswer ? std::int16_t{10}
                                                      : penColour(st, st.markerColour);
}

bool asksForMore(seams::Key key) {
  return key.kind == 1 && (key.code == 'A' || key.code == 'a');
}

}  // namespace

AxisScale Dialogue::chooseAxisScale(float high, float low, ScaleRequest request, float& topAnswer) {
  // Asked for, the scale's labels keep the request's own decimals: none on
  // the x axis, -1 on the y axis, 1 when the range is beyond the step table.
  const auto asked = [&](std::int16_t decimals) {
    AxisScale s{topAnswer, 0.0f, decimals};
    askScale(svc_.io, questions_, topAnswer, s.step);
    s.top = topAnswer;
    return s;
  };
  const auto requested = static_cast<std::int16_t>(request);
  if (request == ScaleRequest::Ask) return asked(requested);
  const float range = high - low;
  if (range < 0.1f) {
    svc_.io.writeFormatted(textio::kConsole, kMessage, {kOutOfRange});
    return asked(requested);
  }
  const StepRow* row = stepFor(range);
  if (row == nullptr) {
    svc_.io.writeFormatted(textio::kConsole, kMessage, {kOutOfRange});
    return asked(1);
  }
  AxisScale s{0.0f, row->step, row->decimals};
  s.top = high >= 0.0f ? topFromZero(high, s.step) : topBelowZero(high, s.step);
  if (request == ScaleRequest::YAxis) s.top = 5.0f * s.step;
  return s;
}

// Each point takes the next gain by the rule and its closed-loop poles (found
// ahead on other threads in a long sweep), draws and lists them in order;
// `gain` is the gain before the first point and then the last one swept.
// The markers are drawn a batch at a time, and always before the sweep is
// left, also by a failed write or an interrupt: the screen then holds the
// markers of every gain reached, as if each had been drawn at once.
void Dialogue::sweep(const OpenLoop& openLoop, const PlotWindow& window, float& gain) {
  const textio::Unit unit = st_.outputDestination;
  ListingPlan plan;
  plan.listed = unit != 0;
  plan.sketch = svc_.sketch;
  plan.toFileLines = plan.listed && svc_.io.keepsLines(unit);
  // Markers that nothing shows are neither worked out nor drawn.
  const bool marked = svc_.plot.drawsAnything();
  if (plan.toFileLines) {
    plan.release = [this, unit](std::string_view piece) { svc_.io.releaseKeptLines(unit, piece); };
    // A file takes one write at a time, however many threads write to it:
    // the workers write their batches only while this thread has markers
    // to draw; with none, writing the file itself keeps this thread busy and
    // spares the workers' processors the wait for the file.
    if (marked) plan.placed = svc_.io.placeLines(unit);
    plan.mayWriteBehind = !marked && !seenGainByGain();
  }
  view::PoleMarkers markers(svc_.plot, window);
  if (marked) plan.marks = markers.mapping();
  ClosedLoopSource source(openLoop, st_.sweep, gain, svc_.threads, std::move(plan));
  const KeptLinesRelease kept(svc_.io, unit);
  // With workers fast enough, the file's own copy of the listing goes on a
  // thread of its own as well.
  const bool behind = source.writesBehind() && svc_.io.startWritingBehind(unit);
  try {
    for (int i = 1; i <= st_.sweep.points; ++i) {
      const SweptGain& g = source.next(gain);
      gain = g.gain;
      if (marked) markers.add(g.marks, *g.poles);
      listSwept(g);
      recordClosedLoop(gain, *g.poles);
      if (svc_.describePasses) view::addSweptGain(figure_, gain, *g.poles);
      if (g.endsBatch) markers.draw();
      if (svc_.passObserver != nullptr) svc_.passObserver->afterSweepPoint();
    }
    if (behind) svc_.io.stopWritingBehind(unit);
  } catch (...) {
    markers.draw();
    // A write that failed behind failed at a gain before whatever else
    // ended the sweep, and so ends it.
    if (behind) svc_.io.stopWritingBehind(unit);
    throw;
  }
  markers.draw();
}

// True when something besides the listing sees each gain as it is swept:
// the recorder, the figure of the pass, or an observer that does more than
// end the sweep. When nothing does, the listing's file may find a failed
// write some gains after the one that made it, with nothing of those gains
// seen anywhere.
bool Dialogue::seenGainByGain() const {
  return svc_.recorder != nullptr || svc_.describePasses ||
         (svc_.passObserver != nullptr && svc_.passObserver->seesSweepPoints());
}

// Both axes span ten steps below their top; the y axis is symmetric about
// the real axis unless its scale was asked for. A manual maximum left out
// keeps the top the axis had in the last pass.
PlotWindow Dialogue::chooseScales(const PlotExtent& e) {
  const AxisScale x =
      chooseAxisScale(e.highestReal, 1.2f * e.lowestReal, ScaleRequest::XAxis, st_.xTop);
  st_.xTop = x.top;
  const AxisScale y =
      chooseAxisScale(1.3f * e.highestImag, -1.3f * e.highestImag, ScaleRequest::YAxis, st_.yTop);
  st_.yTop = y.top;
  PlotWindow w;
  w.xMax = x.top, w.xStep = x.step, w.xDecimals = x.decimals;
  w.xMin = w.xMax - 10.0f * w.xStep;
  w.yMax = y.top, w.yStep = y.step, w.yDecimals = y.decimals;
  w.yMin = w.yMax - 10.0f * w.yStep;
  return w;
}

PlotWindow Dialogue::drawRootLocus(const OpenLoop& openLoop, const design::DesignReport* design) {
  const RunState& st = st_;
  plot::PlotLayer& plot = svc_.plot;
  const PlotWindow w = chooseScales(design != nullptr ? view::withTargets(openLoop.extent, *design)
                                                      : openLoop.extent);

  plot.setScreenMode(st.screenMode);
  plot.setUpFrame({.leftColumn = st.leftColumn,
                   .rightColumn = st.rightColumn,
                   .bottomRow = st.bottomRow,
                   .topRow = st.topRow,
                   .xMin = w.xMin,
                   .xMax = w.xMax,
                   .yMin = w.yMin,
                   .yMax = w.yMax});
  if (st.displayModeAnswer == kFourColourAnswer) plot.setScreenColours(0, 1);
  plot.drawXAxis(w.xMin, w.xMax, w.xStep, 1, plot::AxisLabels::TicksAndOrigin, w.xDecimals);
  plot.drawYAxis(w.yMin, w.yMax, w.yStep, 1, plot::AxisLabels::TicksAndOrigin, w.yDecimals);
  // On the two-colour screen the grid keeps the pen setUpFrame left: colour 1.
  if (st.displayModeAnswer != kTwoColourAnswer)
    plot.setPen(plot::kSolidLine, st.gridColour, plot::kNoMarker, st.gridColour);
  view::drawGrid(plot, w);
  if (svc_.dampingGrid) view::drawDampingGrid(plot, w, penColour(st, st.gridColour));
  const std::int16_t marker = penColour(st, st.markerColour);
  view::markRoots(plot, openLoop.roots.poles, view::kPoleMarker, marker, draw::Part::OpenLoopPole);
  view::markRoots(plot, openLoop.roots.zeros, view::kZeroMarker, marker, draw::Part::OpenLoopZero);
  if (svc_.sketch) view::drawSketchMarks(plot, w, openLoop.rules, marker);
  const std::int16_t locus = penColour(st, st.locusColour);
  const trace::Trace& traced = tracedLocus();
  if (svc_.branches) view::drawBranches(plot, w, traced, locus);
  const std::optional<trace::Trace> designed =
      design != nullptr && svc_.branches ? view::designedLocus(*design) : std::nullopt;
  const trace::Trace* designedTrace = designed ? &*designed : nullptr;
  if (design != nullptr) view::drawDesign(plot, w, *design, designedTrace, designColour(st));
  plot.setPart(draw::Part::ClosedLoopPole);
  plot.setPen(plot::kSolidLine, locus, kLocusMarker, locus);
  if (svc_.passObserver != nullptr)
    svc_.passObserver->plotFramed(plot.frame(), plot.topPixelRow(), traced);
  if (svc_.describePasses)
    figure_ = view::passFigure(
        w, openLoop, traced,
        {.branches = svc_.branches, .sketch = svc_.sketch, .dampingGrid = svc_.dampingGrid});
  if (svc_.describePasses && design != nullptr)
    view::addDesign(figure_, *design, designedTrace);

  float gain = st_.sweep.initialGain;
  for (;;) {
    sweep(openLoop, w, gain);
    if (svc_.passObserver != nullptr && svc_.describePasses)
      svc_.passObserver->passDescribed(figure_);
    if (svc_.passObserver != nullptr) svc_.passObserver->beforeKeyWait();
    if (!asksForMore(svc_.keyboard.readKey())) break;
    st_.sweep.points = kMorePoints;
  }
  st_.lastGain = gain;
  plot.setScreenMode(plot::ScreenMode::Text80);
  return w;
}

}  // namespace rl::dialogue
