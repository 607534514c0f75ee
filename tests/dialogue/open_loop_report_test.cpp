// The open-loop report on a disk listing unit, on the printer and nowhere,
// the extent it records, and the gain questions. Expected listings are
// written out from the listing layouts: coefficient lines 4(2X,E11.4), root
// lines 4X,2(E11.4,2X), headings after a line of 5X. With --sketch, the
// rules' block after it (its values are the listing's tests).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "listing/sketch_listing.h"
#include "problem/open_loop.h"
#include "support/dialogue_rig.h"
#include "support/gain_advice_text.h"
#include "support/listing_lines.h"
#include "support/problem_setup.h"
#include "support/run_program.h"

namespace rl::dialogue {
namespace {

using testing::DialogueRig;
using testing::kAsterisks;
using testing::lines;
using testing::set;
using testing::setProblem;
using testing::TempDir;

// Runs the report with the listing on unit `unit`, connected to a fresh
// disk file, and returns the file's bytes; the report goes to `report`.
std::string diskListing(DialogueRig& rig, std::int16_t unit, problem::OpenLoop* report = nullptr) {
  // The folder has to outlive the read at the end: the returned string is built before `dir` goes
  // out of scope.
  TempDir dir;
  const std::string path = dir.file("listing.txt");
  // The destination doubles as the unit number, so the report lists on the unit that the body
  // below connects to the file.
  rig.state().outputDestination = unit;
  // A body that runs to its end gives -1, while one that the run-time error stop cuts short gives
  // 1. EXPECT is used because the ASSERT macros of GoogleTest return without a value and so do not
  // compile in a function that returns a string.
  EXPECT_EQ(rig.run([&] {
    rig.io.openUnit(unit, path, "UNKNOWN");
    const problem::OpenLoop r = rig.dialogue.reportOpenLoop();
    if (report != nullptr) *report = r;
    // Closed inside the run and before the file is read, so that the listing is complete on disk;
    // KEEP leaves the file in place for `readFile`.
    rig.io.closeUnit(unit, "KEEP");
  }),
            -1);
  return testing::readFile(path);
}

// The corners a report should record. In the cases below, highestReal is the rightmost root but at
// least 0.5, and highestImag is the larger of the largest imaginary part and half the size of
// lowestReal.
struct Extent {
  float lowestReal, highestReal, highestImag;
};

// Compares to within a few units in the last place, since the roots behind these numbers are
// computed in floating point. A failure is reported at these lines, so callers that loop over
// cases add a trace.
void expectExtent(const problem::OpenLoop& report, Extent e) {
  EXPECT_FLOAT_EQ(report.extent.lowestReal, e.lowestReal);
  EXPECT_FLOAT_EQ(report.extent.highestReal, e.highestReal);
  EXPECT_FLOAT_EQ(report.extent.highestImag, e.highestImag);
}

TEST(ReportOpenLoop, ListsUnityFeedbackProblemOnDisk) {
  DialogueRig rig("");
  setProblem(rig.state(), {10}, {1, 2, 0});  // 10 / (s (s + 2))
  // The blanks at the line ends count. In a coefficient line of one value, 2X and E11.4 fill 13
  // columns, and the format runs on through the next 2X before it finds no value left, which gives
  // two more blanks.
  const std::string want = lines({
                               "     ",
                               "  NUMERATOR COEFFICIENTS OF GH",
                               "    .1000E+02  ",
                               "     ",
                               "  COEFFICIENTS OF DENOMINATOR OF GH",
                               "    .1000E+01    .2000E+01    .0000E+00  ",
                               "     ",
                               "  OPEN LOOP POLES OF GH",
                               "     -.2000E+01    .0000E+00  ",
                               "      .0000E+00    .0000E+00  ",
                           }) +
                           kAsterisks;
  problem::OpenLoop report;
  EXPECT_EQ(diskListing(rig, 2, &report), want);
  EXPECT_EQ(rig.out.text, "");
  EXPECT_EQ(report.num.order, 0);
  EXPECT_EQ(report.den.order, 2);
  // Poles at 0 and -2: the rightmost root, 0, is raised to 0.5, and half of 2 gives the height 1.
  expectExtent(report, {-2.0f, 0.5f, 1.0f});
}

TEST(ReportOpenLoop, ListsZerosUnderTheirHeading) {
  DialogueRig rig("");
  RunState& st = rig.state();
  // As coefficients, highest power first: 5s + 10 has its zero at -2, and s^2 + 4s has its poles
  // at 0 and -4.
  setProblem(st, {5, 10}, {1, 4, 0});  // 5 (s + 2) / (s (s + 4))
  const std::string want = lines({
                               "     ",
                               "  NUMERATOR COEFFICIENTS OF GH",
                               "    .5000E+01    .1000E+02  ",
                               "     ",
                               "  OPEN LOOP ZEROS OF GH",
                               "     -.2000E+01    .0000E+00  ",
                               "     ",
                               "  COEFFICIENTS OF DENOMINATOR OF GH",
                               "    .1000E+01    .4000E+01    .0000E+00  ",
                               "     ",
                               "  OPEN LOOP POLES OF GH",
                               "     -.4000E+01    .0000E+00  ",
                               "      .0000E+00    .0000E+00  ",
                           }) +
                           kAsterisks;
  problem::OpenLoop report;
  EXPECT_EQ(diskListing(rig, 2, &report), want);
  // The pole at -4 lies further left than the zero at -2, so it sets the left edge and, halved,
  // the height.
  expectExtent(report, {-4.0f, 0.5f, 2.0f});
}

// Numerators and denominators are multiplied separately: 2(s + 1) gives 2, 2 and s(s + 3) gives 1,
// 3, 0. These small whole numbers are exact in a float, so they are compared with plain equality.
TEST(ReportOpenLoop, FormsTheOpenLoopFromGAndH) {
  DialogueRig rig("");
  RunState& st = rig.state();
  set(st.problem.gNum, {1, 1});  // s + 1
  set(st.problem.gDen, {1, 0});  // s
  set(st.problem.hNum, {2});     // 2
  set(st.problem.hDen, {1, 3});  // s + 3
  // With destination 0 nothing is listed, so no unit has to be opened first.
  st.outputDestination = 0;
  problem::OpenLoop gh;
  ASSERT_EQ(rig.run([&] { gh = rig.dialogue.reportOpenLoop(); }), -1);
  EXPECT_EQ(gh.num.order, 1);
  EXPECT_EQ(gh.num.c[0], 2.0f);
  EXPECT_EQ(gh.num.c[1], 2.0f);
  EXPECT_EQ(gh.den.order, 2);
  EXPECT_EQ(gh.den.c[0], 1.0f);
  EXPECT_EQ(gh.den.c[1], 3.0f);
  EXPECT_EQ(gh.den.c[2], 0.0f);
}

TEST(ReportOpenLoop, FiveCoefficientsListAsALineOfFourAndALineOfOne) {
  DialogueRig rig("");
  setProblem(rig.state(), {1}, {1, 6, 11, 6, 0});  // s (s + 1)(s + 2)(s + 3)
  const std::string listing = diskListing(rig, 2);
  // The fourth value uses up the format's group, so that line ends without trailing blanks; the
  // fifth starts a new line, which stops after the following 2X and keeps its two blanks. The
  // excerpt ends at the poles heading, so the computed root values play no part here.
  const std::string want = lines({
      "  COEFFICIENTS OF DENOMINATOR OF GH",
      "    .1000E+01    .6000E+01    .1100E+02    .6000E+01",
      "    .0000E+00  ",
      "     ",
      "  OPEN LOOP POLES OF GH",
  });
  EXPECT_NE(listing.find(want), std::string::npos) << listing;
}

// The same problem as the first disk listing, for comparison: the leading blank of each record is
// consumed as line control and becomes the line end before it, so a heading indented by two blanks
// on disk is printed with one.
TEST(ReportOpenLoop, ListsOnThePrinterWithLineControl) {
  DialogueRig rig("");
  RunState& st = rig.state();
  setProblem(st, {10}, {1, 2, 0});
  st.outputDestination = 1;
  ASSERT_EQ(rig.run([&] {
    rig.io.openUnit(1, "LPT1");
    rig.dialogue.reportOpenLoop();
  }),
            -1);
  // Each line's first character is its control; blanks nX leaves at a
  // line's end are not printed, and the last line stays open.
  EXPECT_EQ(rig.printer.text,
            "\r\n NUMERATOR COEFFICIENTS OF GH"
            "\r\n   .1000E+02"
            "\r\n"
            "\r\n COEFFICIENTS OF DENOMINATOR OF GH"
            "\r\n   .1000E+01    .2000E+01    .0000E+00"
            "\r\n"
            "\r\n OPEN LOOP POLES OF GH"
            "\r\n    -.2000E+01    .0000E+00"
            "\r\n     .0000E+00    .0000E+00"
            "\r\n"
            "\r\n"
            "\r\n ****************"
            "\r\n");
  EXPECT_EQ(rig.out.text, "");
}

TEST(ReportOpenLoop, AnyOtherDestinationIsTheUnitNumber) {
  DialogueRig rig("");
  setProblem(rig.state(), {10}, {1, 2, 0});
  const std::string listing = diskListing(rig, 7);
  const std::string want = lines({"     ", "  NUMERATOR COEFFICIENTS OF GH", "    .1000E+02  "});
  // Only the opening lines are compared, which is enough to show that the listing reached unit 7.
  // A shorter listing fails the comparison, since `substr` from 0 just returns what there is.
  EXPECT_EQ(listing.substr(0, want.size()), want);
}

TEST(ReportOpenLoop, DestinationZeroWritesNothingAndStillFindsTheRoots) {
  DialogueRig rig("");
  RunState& st = rig.state();
  setProblem(st, {1}, {1, 4, 0});  // poles 0 and -4
  st.outputDestination = 0;
  problem::OpenLoop report;
  ASSERT_EQ(rig.run([&] {
    // The printer is connected although nothing should reach it, so that a line written to unit 1
    // by mistake would show up in its text.
    rig.io.openUnit(1, "LPT1");
    report = rig.dialogue.reportOpenLoop();
  }),
            -1);
  EXPECT_EQ(rig.out.text, "");
  EXPECT_EQ(rig.printer.text, "");
  EXPECT_EQ(rig.err.text, "");
  const problem::Roots& poles = report.roots.poles;
  // Checked with ASSERT because the lines below index the first two roots.
  ASSERT_EQ(poles.count, 2);
  EXPECT_EQ(report.roots.zeros.count, 0);
  // Taking the smaller and the larger keeps the check independent of the order in which the roots
  // are found.
  EXPECT_FLOAT_EQ(std::min(poles.re[0], poles.re[1]), -4.0f);
  EXPECT_FLOAT_EQ(std::max(poles.re[0], poles.re[1]), 0.0f);
  expectExtent(report, {-4.0f, 0.5f, 2.0f});
}

// With no roots at all, lowestReal keeps 1.0e10 and the height is half of that, 5.0e9. For the
// zero at +3, the height still comes from the left edge, 4 / 2 = 2, and not from the width of 7.
// For the poles -1 +- 5j, the imaginary part 5 outweighs 1 / 2.
TEST(ReportOpenLoop, ExtentFollowsTheZerosAndPoles) {
  struct Case {
    const char* what;
    std::initializer_list<float> num, den;
    Extent want;
  } cases[] = {
      {"poles 0 and -4", {1}, {1, 4, 0}, {-4.0f, 0.5f, 2.0f}},
      {"neither zeros nor poles", {3}, {1}, {1.0e10f, 0.5f, 5.0e9f}},
      {"a zero at +3", {1, -3}, {1, 4, 0}, {-4.0f, 3.0f, 2.0f}},
      {"poles -1 +- 5j", {1}, {1, 2, 26}, {-1.0f, 0.5f, 5.0f}},
      {"all poles left, none at 0", {1}, {1, 3, 2}, {-2.0f, 0.5f, 1.0f}},
  };
  // Both destinations are tried because the extent must not depend on whether the report is
  // listed.
  for (std::int16_t dest : {0, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", destination " + std::to_string(dest));
      DialogueRig rig("");
      RunState& st = rig.state();
      setProblem(st, c.num, c.den);
      problem::OpenLoop report;
      if (dest == 0) {
        ASSERT_EQ(rig.run([&] { report = rig.dialogue.reportOpenLoop(); }), -1);
      } else {
        // The helper opens and closes unit 2 around the report; the returned listing is not needed
        // here.
        diskListing(rig, dest, &report);
      }
      expectExtent(report, c.want);
    }
  }
}

TEST(ReportOpenLoop, NumeratorOfOrderZeroSkipsTheZerosHeading) {
  DialogueRig rig("");
  setProblem(rig.state(), {4}, {1, 1});
  const std::string listing = diskListing(rig, 2);
  EXPECT_EQ(listing.find("ZEROS"), std::string::npos);
  EXPECT_EQ(listing, lines({
                         "     ",
                         "  NUMERATOR COEFFICIENTS OF GH",
                         "    .4000E+01  ",
                         "     ",
                         "  COEFFICIENTS OF DENOMINATOR OF GH",
                         "    .1000E+01    .1000E+01  ",
                         "     ",
                         "  OPEN LOOP POLES OF GH",
                         "     -.1000E+01    .0000E+00  ",
                     }) + kAsterisks);
}

// Neither polynomial has a root, so both root headings are left out and the asterisk lines follow
// the denominator's coefficients directly.
TEST(ReportOpenLoop, ConstantOverConstantListsOnlyCoefficients) {
  DialogueRig rig("");
  setProblem(rig.state(), {3}, {2});
  EXPECT_EQ(diskListing(rig, 2), lines({
                                     "     ",
                                     "  NUMERATOR COEFFICIENTS OF GH",
                                     "    .3000E+01  ",
                                     "     ",
                                     "  COEFFICIENTS OF DENOMINATOR OF GH",
                                     "    .2000E+01  ",
                                 }) + kAsterisks);
}

// What follows the open-loop report's asterisk lines: the block of the
// sketching rules, with --sketch.
std::string sketchBlock(const std::string& listing) {
  // Gives an empty string both when nothing follows the asterisk lines and when the listing has
  // none.
  const auto at = listing.find(kAsterisks);
  if (at == std::string::npos) return "";
  return listing.substr(at + kAsterisks.size());
}

// With --sketch the report is followed by the block of the problem's own
// rules: G's factors from the roots typed for them (the typed zero -2 and
// poles -2, -1 cancel), H's from its coefficients.
TEST(ReportOpenLoopSketch, TheReportIsFollowedByTheRulesOfTheProblemAsTyped) {
  // The third argument turns the sketch option on; the rigs built without it leave it off.
  DialogueRig rig("", {}, true);
  RunState& st = rig.state();
  set(st.problem.gNum, {3, 6});
  set(st.problem.gDen, {1, 3, 2});
  set(st.problem.hNum, {1, 1});
  set(st.problem.hDen, {1, 0, 1});
  // The typed roots must agree with the coefficients set above: 3s + 6 is 3(s + 2), and s^2 + 3s +
  // 2 is (s + 2)(s + 1). H gets no typed roots, so its factors have to be worked out from its
  // coefficients.
  st.problem.typedRoots[kTypedGNum] = TypedRoots{true, 1, 0, {-2.0f}};
  st.problem.typedRoots[kTypedGDen] = TypedRoots{true, 2, 0, {-2.0f, -1.0f}};
  // The expected text is built from the sketch alone, so the gain advice is taken out of the
  // listed block before the two are compared.
  const std::string block = testing::withoutGainAdvice(sketchBlock(diskListing(rig, 2)));
  EXPECT_EQ(block, listing::sketchListing(problem::sketchOf(st.problem)).asFileLines());
  // The expected block comes from the same sketch code, so equality alone would not show that the
  // cancellation was found; the heading is looked for separately.
  EXPECT_NE(block.find("  POLES CANCELLED BY ZEROS\r\n"), std::string::npos) << block;
}

TEST(ReportOpenLoopSketch, DestinationZeroWritesNothing) {
  DialogueRig rig("", {}, true);
  setProblem(rig.state(), {1}, {1, 3, 2, 0});
  rig.state().outputDestination = 0;
  EXPECT_EQ(rig.run([&] { rig.dialogue.reportOpenLoop(); }), -1);
  EXPECT_EQ(rig.printer.text, "");
  EXPECT_EQ(rig.out.text, "");
}

TEST(ReportOpenLoopSketch, PrinterLinesBeginWithTheirLineControlBlank) {
  DialogueRig rig("", {}, true);
  setProblem(rig.state(), {1}, {1, 3, 2, 0});
  rig.state().outputDestination = 1;
  EXPECT_EQ(rig.run([&] {
    rig.io.openUnit(1, "LPT1");
    rig.dialogue.reportOpenLoop();
  }),
            -1);
  EXPECT_NE(rig.printer.text.find("\r\n ROOT LOCUS SKETCH RULES FOR K > 0\r\n"), std::string::npos)
      << rig.printer.text;
  // For K / (s(s + 1)(s + 2)) the breakaway solves 3s^2 + 6s + 2 = 0 between 0 and -1, so s = -1 +
  // 1/sqrt(3) = -.4226. The gain there is .4226 * .5774 * 1.5774 = .3849.
  EXPECT_NE(rig.printer.text.find("\r\n  -.4226E+00    .3849E+00  BREAKAWAY"), std::string::npos);
  EXPECT_EQ(rig.out.text, "");
}

TEST(ReportOpenLoopSketch, WithoutTheOptionTheReportEndsAtTheAsterisks) {
  DialogueRig rig("");
  setProblem(rig.state(), {1}, {1, 3, 2, 0});
  EXPECT_EQ(sketchBlock(diskListing(rig, 2)), "");
}

// Values may be parted by blanks, commas or line ends, and empty lines are passed over. In the
// third script the gains are 2.5, 0.1 and 3 from three separate lines, and the number of points is
// the 7 after another empty line.
TEST(AskGainSweep, AsksTheGainsThenThePoints) {
  struct Case {
    const char* script;
    float initial, increment, multiplier;
    std::int16_t points;
  } cases[] = {
      {"1 0 2\n3\n", 1, 0, 2, 3},
      {"0,0.5,1\n40\n", 0, 0.5f, 1, 40},
      {"2.5\n\n1E-1\n3\n\n7\n", 2.5f, 0.1f, 3, 7},
  };
  for (const auto& c : cases) {
    DialogueRig rig(c.script);
    // A reference, so the checks after the run see the values that the questions stored.
    const RunState& st = rig.state();
    ASSERT_EQ(rig.run([&] { rig.dialogue.askGainSweep(); }), -1) << c.script;
    // Each question appears once, even when its answer is spread over several lines.
    EXPECT_EQ(rig.out.text,
              " GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER\r\n"
              " NUMBER OF ROOT LOCUS POINTS WANTED\r\n");
    EXPECT_EQ(st.sweep.initialGain, c.initial);
    EXPECT_EQ(st.sweep.increment, c.increment);
    EXPECT_EQ(st.sweep.multiplier, c.multiplier);
    EXPECT_EQ(st.sweep.points, c.points);
  }
}

}  // namespace
}  // namespace rl::dialogue
