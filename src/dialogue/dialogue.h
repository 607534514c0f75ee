// The dialogue: the program's main procedure and everything it asks,
// computes and lists for one problem after another.
//
// One Dialogue object owns the run's state record, which keeps what carries
// over from question to question and problem to problem, and holds the
// services it works through. What one step finds for the next (GH's roots,
// the plot extent, a gain's closed-loop poles) is its return value, handed
// on by the caller. A test builds one over fakes and runs any step, or the
// whole run, in-process, reaching the state through the test rig. The run
// ends only through the text I/O layer's stop or error stop, which unwind as
// textio::RunEnd.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "dialogue/design_step.h"
#include "dialogue/loop_recorder.h"
#include "dialogue/questions.h"
#include "dialogue/run_state.h"
#include "figure/plot_figure.h"
#include "parallel/background.h"
#include "problem/gain_advice.h"
#include "problem/open_loop.h"
#include "problem/plot_window.h"
#include "textio/record_text.h"
#include "trace/locus_trace.h"

namespace rl::textio {
class TextIO;
}
namespace rl::draw {
struct Frame;
}
namespace rl::plot {
class PlotLayer;
using PlotFrame = draw::Frame;
}  // namespace rl::plot
namespace rl::seams {
class Keyboard;
class Speaker;
}  // namespace rl::seams
namespace rl::testing {
struct DialogueProbe;
}

namespace rl::dialogue {

using problem::OpenLoop;
using problem::PlotExtent;
using problem::PlotWindow;
using problem::Roots;

// Which axis a scale is chosen for: the x axis, or the y axis, which an
// automatic scale makes symmetric about the real axis; or a scale asked for
// whatever the extent.
enum class ScaleRequest : std::int16_t { XAxis = 0, YAxis = -1, Ask = 1 };

// An axis's top, major step and the decimals of its labels.
struct AxisScale {
  float top = 0.0f;
  float step = 0.0f;
  std::int16_t decimals = 0;
};

// Told about the moments of a plot pass that the outside world may want to
// show or record (PNG snapshots, live presenters).
class SweepRecorder;
struct SweptGain;

class PlotPassObserver {
 public:
  virtual ~PlotPassObserver() = default;
  // One gain of the sweep has been drawn (a live view may refresh, at its own
  // rate; this is called once per gain, so it must be cheap).
  virtual void afterSweepPoint() {}
  // Whether afterSweepPoint does more than, at most, end the sweep by
  // throwing. A sweep that nothing else sees gain by gain may write its
  // listing file on a thread of its own, which finds a failed write some
  // gains after the gain that made it.
  virtual bool seesSweepPoints() const { return true; }
  // The graphics screen is complete and the pass is about to wait for a key.
  virtual void beforeKeyWait() {}
  // The frame of a new pass is set up (before its sweep): how world points
  // map to the screen, whose bottom row is `topPixelRow`, and the problem's traced
  // locus (with no branches when nothing asked for a trace).
  virtual void plotFramed(const plot::PlotFrame& /*frame*/, std::int16_t /*topPixelRow*/,
                          const trace::Trace& /*locus*/) {}
  // What the pass shows, as values, just before beforeKeyWait; only when the
  // services ask for it (describePasses).
  virtual void passDescribed(const figure::PlotFigure& /*figure*/) {}
};

struct Services {
  textio::TextIO& io;
  plot::PlotLayer& plot;
  seams::Keyboard& keyboard;
  seams::Speaker& speaker;
  PlotPassObserver* passObserver = nullptr;  // may be null
  bool sketch = false;                       // --sketch: the sketching rules too
  // A person types the answers: a mistake asks the question again (see
  // Questions) instead of ending the run.
  bool askAgain = false;
  // Threads a long sweep may use to find closed-loop poles ahead of the
  // drawing and the listing, and above 1 a thread of its own for a traced
  // locus only the plot reads; 1 keeps all of it on the dialogue's thread.
  int threads = 1;
  bool branches = false;                  // --branches: the traced locus on the plot
  SweepRecorder* recorder = nullptr;      // --csv, --trace-csv; may be null
  bool pointer = false;                   // a live view reads the locus under the pointer
  bool dampingGrid = false;               // --damping-grid: constant damping and frequency
  // The pass observer is told what each pass shows (the report style lays
  // the plot out from it); off, nothing of it is gathered.
  bool describePasses = false;
  LoopRecorder* loops = nullptr;          // --step-at, picked step responses; may be null
  const DesignRequest* design = nullptr;  // --design; may be null
  // --complete-roots: the roots the root finder gives up on found another way.
  bool completeRoots = false;
};

class Dialogue {
 public:
  explicit Dialogue(const Services& services)
      : svc_(services), questions_(svc_.io, st_, svc_.askAgain) {}
  // The questions refer to this object's state.
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  // The whole run: start-up questions, one problem after another. Never
  // returns; the run ends by the stop (RunEnd with status 0) or the error
  // stop (status 1).
  [[noreturn]] void runDialogue();

  // G(s) and H(s) from the keyboard.
  void enterProblem();
  // The four polynomials from / to a problem file (units 3 and 4).
  void loadProblem();
  void saveProblem();

  // GH, its zeros and poles and their listing; returns what the plot passes
  // of the problem need.
  OpenLoop reportOpenLoop();
  // The design block of the problem on the listing unit, and its problem
  // file, when --design asks for them; none without --design.
  std::optional<design::DesignReport> reportDesign();
  // Initial gain, increment, multiplier and number of points.
  void askGainSweep();
  // The block of one gain's closed-loop poles on the listing unit (nothing
  // for destination 0).
  void listClosedLoop(float gain, const Roots& poles);
  // The traced locus of GH and the gains it advises from the sketching
  // rules, when an option uses them; handed to the recorder. A trace that
  // only the plot reads is found on a thread of its own while the gain
  // sweep is asked for, when threads are allowed.
  void traceOpenLoop(const OpenLoop& openLoop);
  // Opens the disk listing file (unit 2) when it is not open, else closes it.
  void toggleListingFile(std::span<const char> name, bool& open);

  // One plot pass, from text mode back to text mode, scaled to the open
  // loop's extent with its zeros and poles (and sketching rules) marked;
  // returns the window it showed.
  PlotWindow drawRootLocus(const OpenLoop& openLoop, const design::DesignReport* design = nullptr);
  // One axis scale for the extent from `low` to `high`: from the step table,
  // or asked for when the range is outside it or the request says so. A
  // manual maximum is read into `topAnswer`, which keeps the old top when
  // the answer leaves it out.
  AxisScale chooseAxisScale(float high, float low, ScaleRequest request, float& topAnswer);

 private:
  friend struct testing::DialogueProbe;  // the test rig's view of the state

  PlotWindow chooseScales(const PlotExtent& extent);
  void saveDesign(const design::DesignReport& report, const std::string& name);
  // The problem's traced locus, once a trace found on its own thread is in.
  const trace::Trace& tracedLocus();
  void sweep(const OpenLoop& openLoop, const PlotWindow& window, float& gain);
  bool seenGainByGain() const;
  // A gain's block as a worker formatted it ahead.
  void listClosedLoop(const textio::RecordText& block);
  // A gain's block as a worker formatted it ahead into its file bytes, for
  // a destination that keepsLines.
  void listClosedLoopLines(std::string_view lines, long long placedAt);
  // A gain's block, whichever way it came.
  void listSwept(const SweptGain& g);
  // A gain's poles to the recorder, whatever the destination.
  void recordClosedLoop(float gain, const Roots& poles);

  RunState st_;
  Services svc_;
  textio::RecordText block_;  // reused from gain to gain
  Questions questions_;       // every question of the dialogue is asked through it
  // Counted for the recorder: problems of the run and plot passes of the
  // current problem, both from 1.
  int problemNumber_ = 0;
  int passNumber_ = 0;
  trace::Trace trace_;
  std::unique_ptr<parallel::Background<trace::Trace>> tracing_;  // trace_ in the making
  problem::GainAdvice advice_;
  figure::PlotFigure figure_;  // of the current pass, with describePasses
};

}  // namespace rl::dialogue
