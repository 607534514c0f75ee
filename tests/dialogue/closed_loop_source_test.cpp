#include "dialogue/closed_loop_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "adapter/display_adapter.h"
#include "dialogue/console_frame_reporter.h"
#include "dialogue/dialogue.h"
#include "dialogue/sweep_recorder.h"
#include "draw/fanout.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"
#include "problem/closed_loop.h"
#include "support/dialogue_probe.h"
#include "support/fakes.h"
#include "support/file_size_cap.h"
#include "support/order_hundred.h"
#include "support/order_ten.h"
#include "support/pass_setup.h"
#include "support/run_program.h"
#include "textio/run_end.h"
#include "textio/textio.h"

namespace rl::testing {
namespace {

using dialogue::RunState;

std::size_t threadsRunning() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                    std::filesystem::directory_iterator()));
}

// Each listed on the printer.
struct Sweep {
  const char* what;
  PassSetup pass;
  bool sketch = false;
};

OpenLoop numeratorAboveDenominator() {
  OpenLoop gh;  // (s + 1)(s + 3)(s + 5) / (s + 2)
  gh.num.order = 3;
  gh.num.c = {1.0f, 9.0f, 23.0f, 15.0f};
  gh.den.order = 1;
  gh.den.c = {1.0f, 2.0f};
  return gh;
}

const std::vector<Sweep> kSweeps = {
    {"order 10", {orderTenOpenLoop(), -7.0f, 0.5f, 3.5f, 0.0f, 0.01f, 1.0f, 3000, 1}},
    {"order 10 with the sketch columns",
     {orderTenOpenLoop(), -7.0f, 0.5f, 3.5f, 0.0f, 0.05f, 1.0f, 1000, 1},
     true},
    {"order 100, roots left unfound",
     {orderHundredOpenLoop(), -1.0f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 40, 1}},
    {"gains that overflow", {orderTenOpenLoop(), -7.0f, 0.5f, 3.5f, 1.0e30f, 0.0f, 3.0f, 1500, 1}},
    {"closed-loop order changing with the gain",
     {numeratorAboveDenominator(), -5.0f, 0.5f, 2.5f, 0.0f, 1.0e-39f, 1.5f, 8000, 1}},
    {"order 100, unfound roots completed",
     {orderHundredOpenLoop(), -1.0f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 40, 1,
      problem::RootCompletion::On}},
};

// Stops the pass after `stopAfter` gains (0: never), as the interrupt check
// does, and keeps the gains swept and what the screen held at the key wait.
struct Recorder : dialogue::PlotPassObserver, dialogue::SweepRecorder {
  Recorder(const adapter::DisplayAdapter& d, int stop) : display(d), stopAfter(stop) {}
  struct Stop {};
  void sweptGain(int, int, float gain, std::span<const problem::PoleRow>) override {
    gains.push_back(gain);
  }
  void traced(int, const trace::Trace&) override {}
  void afterSweepPoint() override {
    if (static_cast<int>(gains.size()) == stopAfter) throw Stop{};
  }
  void beforeKeyWait() override { screen.assign(display.pixels().begin(), display.pixels().end()); }
  const adapter::DisplayAdapter& display;
  int stopAfter;
  std::vector<float> gains;
  std::vector<std::uint8_t> screen;
};

// Stops the pass after `stopAfter` gains (0: never) and, as the interrupt
// check, sees nothing of them: the listing's file may write behind. Tells
// whether it did.
struct SweepStop : dialogue::PlotPassObserver {
  SweepStop(textio::TextIO& i, int stop) : io(i), stopAfter(stop) {}
  void afterSweepPoint() override {
    wroteBehind = wroteBehind || io.writesBehind(1);
    if (++points == stopAfter) throw Recorder::Stop{};
  }
  bool seesSweepPoints() const override { return false; }
  textio::TextIO& io;
  int stopAfter;
  int points = 0;
  bool wroteBehind = false;
};

// One pass with the listing on the printer, or in the file `listing` when
// one is named.
struct Pass {
  std::string listing;
  std::string file;  // what the listing file held once closed
  StringOutput out, err, printer, aux;
  ScriptedInput in;
  textio::TextIO io{{out, err, in, printer, aux, {}}};
  dialogue::ConsoleFrameReporter reporter{io};
  adapter::DisplayAdapter display;
  plot::DisplayCanvas canvas{display};
  plot::PlotLayer plot{canvas, reporter};
  draw::Fanout nothing;  // a plot that nothing sees
  plot::PlotLayer unseen{nothing, reporter};
  bool drawnUnseen = false;
  // Nothing but the listing sees the gains: no recorder, no screen, and an
  // observer that only stops the pass.
  bool seenOnlyByTheListing = false;
  bool wroteBehind = false;
  FakeKeyboard keys;
  FakeSpeaker speaker;
  RunState final;
  std::vector<float> gains;
  std::vector<std::uint8_t> screen;

  void run(const Sweep& s, int threads, int stopAfter = 0) {
    Recorder recorder(display, stopAfter);
    SweepStop stop(io, stopAfter);
    dialogue::PlotPassObserver* observer = &recorder;
    dialogue::SweepRecorder* sweepRecorder = &recorder;
    if (seenOnlyByTheListing) {
      drawnUnseen = true;
      observer = &stop;
      sweepRecorder = nullptr;
    }
    dialogue::Dialogue d({io, drawnUnseen ? unseen : plot, keys, speaker, observer, s.sketch,
                          false, threads, false, sweepRecorder});
    setUpPass(DialogueProbe::state(d), s.pass);
    io.openUnit(1, listing.empty() ? "LPT1" : listing, "UNKNOWN");
    try {
      d.drawRootLocus(reportFor(s.pass));
    } catch (const Recorder::Stop&) {
      screen.assign(display.pixels().begin(), display.pixels().end());
    } catch (const textio::RunEnd&) {
      screen.assign(display.pixels().begin(), display.pixels().end());
    }
    final = DialogueProbe::state(d);
    gains = recorder.gains;
    wroteBehind = stop.wroteBehind;
    if (!recorder.screen.empty()) screen = recorder.screen;
    io.closeAllQuietly();
    if (!listing.empty()) file = readFile(listing);
  }
};

template <class A>
bool sameBits(const A& a, const A& b) {
  return std::memcmp(&a, &b, sizeof(A)) == 0;
}

void expectSameState(const RunState& a, const RunState& b, const std::string& what) {
  EXPECT_TRUE(sameBits(a.lastGain, b.lastGain)) << what;
  EXPECT_EQ(a.sweep.points, b.sweep.points) << what;
}

TEST(ClosedLoopSource, ThreadsGiveTheListingScreenAndStateOfTheSerialPass) {
  for (const Sweep& s : kSweeps) {
    const int order = std::max(s.pass.gh.num.order, s.pass.gh.den.order);
    ASSERT_GT(dialogue::workersFor(4, s.pass.points, order), 0u)
        << s.what << ": the pass is too short to be spread";
    Pass serial;
    serial.run(s, 1);
    Pass threaded;
    threaded.run(s, 4);
    ASSERT_EQ(serial.gains.size(), static_cast<std::size_t>(s.pass.points)) << s.what;
    EXPECT_EQ(threaded.printer.text, serial.printer.text) << s.what;
    EXPECT_TRUE(threaded.screen == serial.screen) << s.what;
    EXPECT_TRUE(sameBits(threaded.gains.back(), serial.gains.back())) << s.what;
    EXPECT_EQ(std::memcmp(threaded.gains.data(), serial.gains.data(),
                          serial.gains.size() * sizeof(float)),
              0)
        << s.what;
    expectSameState(threaded.final, serial.final, s.what);
  }
}

// Markers that nothing sees are not worked out: the listing and the gains
// are those of a pass drawn on the display.
TEST(ClosedLoopSource, APlotThatNothingSeesListsWhatAPlotOnTheDisplayLists) {
  for (const Sweep& s : kSweeps) {
    Pass drawn;
    drawn.run(s, 4);
    for (int threads : {1, 4}) {
      Pass unseen;
      unseen.drawnUnseen = true;
      unseen.run(s, threads);
      EXPECT_EQ(unseen.printer.text, drawn.printer.text) << s.what << ", " << threads;
      EXPECT_EQ(unseen.gains, drawn.gains) << s.what << ", " << threads;
      expectSameState(unseen.final, drawn.final, s.what);
    }
  }
}

TEST(ClosedLoopSource, TheSweepsListTheMarkersOfUnfoundRootsAndOverflowingGains) {
  Pass unfound;
  unfound.run(kSweeps[2], 4);
  EXPECT_NE(unfound.printer.text.find("  .1000E+39"), std::string::npos);
  Pass overflow;
  overflow.run(kSweeps[3], 4);
  EXPECT_NE(overflow.printer.text.find("GAIN = **************"), std::string::npos);
}

TEST(ClosedLoopSource, StoppedBetweenGainsTheListingEndsOnThatGainsBlockAndNoThreadIsLeft) {
  const std::size_t before = threadsRunning();
  for (int stop : {1, 700, 2999}) {
    Pass serial;
    serial.run(kSweeps[0], 1, stop);
    Pass threaded;
    threaded.run(kSweeps[0], 4, stop);
    EXPECT_EQ(threaded.gains.size(), static_cast<std::size_t>(stop));
    EXPECT_EQ(threaded.printer.text, serial.printer.text) << stop;
    expectSameState(threaded.final, serial.final, std::to_string(stop));
    EXPECT_EQ(threadsRunning(), before) << stop;
  }
}

// A listing to a regular file is formatted by the workers into pieces the
// file writes from where they are: the same bytes, also when the pass is
// stopped between gains.
TEST(ClosedLoopSource, ThreadsListTheSerialPassesBytesToAFileAlsoWhenStopped) {
  TempDir dir;
  for (const Sweep& s : kSweeps) {
    for (int stop : {0, 1, 77, s.pass.points - 1}) {
      if (stop >= s.pass.points) continue;
      const std::string what = std::string(s.what) + ", stopped after " + std::to_string(stop);
      Pass serial;
      serial.listing = dir.file("serial.lst");
      serial.run(s, 1, stop);
      for (int threads : {2, 4, 15}) {
        Pass threaded;
        threaded.listing = dir.file("threaded.lst");
        threaded.run(s, threads, stop);
        EXPECT_TRUE(threaded.file == serial.file) << what << ", " << threads << " threads";
        EXPECT_TRUE(threaded.screen == serial.screen) << what << ", " << threads << " threads";
        EXPECT_EQ(threaded.gains.size(), serial.gains.size()) << what;
      }
      EXPECT_GT(serial.file.size(), 0u) << what;
      if (stop == 0) continue;
      // The markers of every gain reached are drawn, as a pass of just
      // those gains draws them.
      Sweep shorter = s;
      shorter.pass.points = stop;
      Pass reached;
      reached.run(shorter, 1);
      EXPECT_TRUE(serial.screen == reached.screen) << what;
    }
  }
}

// With nothing but the listing to see the gains, and workers that find them
// faster than one thread could also list them, the file writes behind the
// sweep on a thread of its own: the serial pass's bytes, also when the pass
// is stopped between gains.
TEST(ClosedLoopSource, AListingNothingElseSeesIsWrittenBehindWithTheSerialPassesBytes) {
  TempDir dir;
  int writtenBehind = 0;
  for (const Sweep& s : kSweeps) {
    const int order = std::max(s.pass.gh.num.order, s.pass.gh.den.order);
    for (int stop : {0, 77}) {
      const std::string what = std::string(s.what) + ", stopped after " + std::to_string(stop);
      Pass serial;
      serial.listing = dir.file("serial.lst");
      serial.run(s, 1, stop);
      for (int threads : {4, 15}) {
        Pass behind;
        behind.seenOnlyByTheListing = true;
        behind.listing = dir.file("behind.lst");
        behind.run(s, threads, stop);
        const std::size_t workers = dialogue::workersFor(threads, s.pass.points, order);
        EXPECT_EQ(behind.wroteBehind, dialogue::workersOutpaceListing(workers, order))
            << what << ", " << threads << " threads";
        writtenBehind += behind.wroteBehind ? 1 : 0;
        EXPECT_TRUE(behind.file == serial.file) << what << ", " << threads << " threads";
        expectSameState(behind.final, serial.final, what);
      }
    }
  }
  EXPECT_GE(writtenBehind, 6);
}

// Fifteen workers outpace the listing of an order-10 problem, not that of
// an order-100 one, whose roots take a hundred times the work for ten times
// the lines; two workers do not outpace even the order-10 listing.
TEST(ClosedLoopSource, TheWritesGoBehindWhenTheWorkersOutpaceTheListing) {
  EXPECT_TRUE(dialogue::workersOutpaceListing(15, 10));
  EXPECT_TRUE(dialogue::workersOutpaceListing(15, 3));
  EXPECT_FALSE(dialogue::workersOutpaceListing(15, 100));
  EXPECT_FALSE(dialogue::workersOutpaceListing(2, 10));
  EXPECT_FALSE(dialogue::workersOutpaceListing(0, 1));
}

// A write that fails ends the pass at the gain whose block found the
// failure, with the markers of every gain up to it drawn and the file as
// it was after the last write that went through: also when the workers
// write the listing into the file themselves, each batch where it goes,
// and the failure is theirs first (a drawn plot), and when the sweep's
// thread writes every batch (a plot nothing sees).
TEST(ClosedLoopSource, AFailedWriteEndsThePassAtTheSameGainWithTheSameFileAndScreen) {
  const Sweep& s = kSweeps[0];
  for (rlim_t size : {rlim_t{300000}, rlim_t{3 * 65536 + 5000}}) {
    TempDir serialDir, threadedDir;  // one name in both, which the report names
    Pass serial;
    serial.listing = serialDir.file("list.lst");
    {
      const FileSizeCap cap(size);
      serial.run(s, 1);
    }
    ASSERT_NE(serial.err.text.find("File too large"), std::string::npos) << serial.err.text;
    EXPECT_LT(serial.gains.size(), static_cast<std::size_t>(s.pass.points));
    EXPECT_GT(serial.gains.size(), 200u);
    EXPECT_LE(serial.file.size(), size);
    for (int threads : {2, 4, 15, -4}) {
      const std::string what = std::to_string(size) + " bytes, " + std::to_string(threads) + " threads";
      Pass threaded;
      threaded.listing = threadedDir.file("list.lst");
      // A negative count: that many threads for a plot that nothing sees.
      threaded.drawnUnseen = threads < 0;
      threads = std::abs(threads);
      {
        const FileSizeCap cap(size);
        threaded.run(s, threads);
      }
      EXPECT_EQ(threaded.gains.size(), serial.gains.size()) << what;
      EXPECT_EQ(threaded.err.text.substr(threaded.err.text.rfind("list.lst")),
                serial.err.text.substr(serial.err.text.rfind("list.lst")))
          << what;
      EXPECT_TRUE(threaded.file == serial.file) << what;
      if (!threaded.drawnUnseen) {
        EXPECT_TRUE(threaded.screen == serial.screen) << what;
      }
    }
    // Written behind, the failure is found some gains later; the report
    // and the file are the same.
    {
      Pass behind;
      behind.seenOnlyByTheListing = true;
      behind.listing = threadedDir.file("list.lst");
      {
        const FileSizeCap cap(size);
        behind.run(s, 15);
      }
      const std::string what = std::to_string(size) + " bytes, written behind";
      EXPECT_TRUE(behind.wroteBehind) << what;
      EXPECT_EQ(behind.err.text.substr(behind.err.text.rfind("list.lst")),
                serial.err.text.substr(serial.err.text.rfind("list.lst")))
          << what;
      EXPECT_TRUE(behind.file == serial.file) << what;
    }
    // The screen is that of a pass made for just the gains reached.
    Sweep shorter = s;
    shorter.pass.points = static_cast<int>(serial.gains.size());
    Pass reached;
    reached.run(shorter, 1);
    EXPECT_TRUE(serial.screen == reached.screen) << size;
  }
}

struct ShareCase {
  int threads, points, order;
  std::size_t workers;
};

bool samePoles(const problem::Roots& a, const problem::Roots& b) {
  return a.count == b.count && std::memcmp(a.re.data(), b.re.data(), sizeof a.re) == 0 &&
         std::memcmp(a.im.data(), b.im.data(), sizeof a.im) == 0;
}

// Every gain the source gives, on the sweep's thread or ahead, past the
// sweep's end and after a gain other than the last it gave has the poles
// that gain has on its own, bit for bit in every slot.
TEST(ClosedLoopSource, EveryGainHasThePolesOfThatGainAlone) {
  for (const Sweep& s : kSweeps) {
    const problem::OpenLoop gh = reportFor(s.pass);
    const problem::GainSweep sweep{s.pass.initial, s.pass.increment, s.pass.multiplier,
                                   s.pass.points};
    for (int threads : {1, 4}) {
      dialogue::ClosedLoopSource source(gh, sweep, sweep.initialGain, threads, {});
      float gain = sweep.initialGain;
      const int taken = sweep.points + 20;
      for (int i = 0; i < taken; ++i) {
        // Once, the sweep's own thread is asked for the gain after one
        // before the last it gave (the workers take no gain).
        if (threads == 1 && i == sweep.points / 2) gain = sweep.initialGain;
        const dialogue::SweptGain& g = source.next(gain);
        ASSERT_TRUE(sameBits(g.gain, problem::gainAfter(gain, sweep))) << s.what << " " << i;
        ASSERT_TRUE(samePoles(*g.poles, problem::closedLoopPolesOf(gh, g.gain)))
            << s.what << ", " << threads << " threads, gain " << i;
        gain = g.gain;
      }
    }
  }
}

// A pass spreads over as many threads as it has work for: one more worker
// for each kWorkPerWorker units, up to the threads allowed, and no more
// than it has batches (of eight gains at least: 20 gains of order 100 are
// three batches).
TEST(ClosedLoopSource, OnlyPassesWorthTheThreadsAreSpread) {
  const std::vector<ShareCase> cases = {
      {15, 100, 10, 0},   {15, 20, 2, 0},      {15, 32767, 2, 5},   {15, 827, 10, 2},
      {15, 826, 10, 0},   {15, 20, 100, 3},    {15, 9, 100, 0},     {1, 32767, 100, 0},
      {4, 30000, 10, 4},  {15, 0, 100, 0},     {15, -5, 100, 0},    {2, 30000, 0, 0},
      {15, 3000, 10, 7},  {15, 30000, 10, 15}, {15, 32767, 100, 15}, {256, 32767, 100, 256},
  };
  for (const ShareCase& c : cases)
    EXPECT_EQ(dialogue::workersFor(c.threads, c.points, c.order), c.workers)
        << c.threads << " threads, " << c.points << " points, order " << c.order;
}

}  // namespace
}  // namespace rl::testing
