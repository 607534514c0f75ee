// The traced locus in whole runs: --branches draws it and changes nothing
// but locus pixels inside the plot, --damping-grid nothing but grid pixels; --csv and --trace-csv write files that a
// standard CSV reader reads back to the listing's numbers and change nothing
// else; --sketch lists the gains of interest and the suggested sweep in the
// listing and on the console, byte for byte.
//
// The typed_disk session is G(s) = 1/(s(s+1)(s+2)) with unity feedback on
// the EGA screen, swept at K = 1, 2, 4, 8 (initial gain 0.5, multiplier 2).
// Its window: x from 1.2 x (-2) = -2.4 to 0.5 takes steps of 0.5 and runs
// from -4.5 to 0.5; y from -1.3 to 1.3 takes steps of 0.5 and runs from
// -2.5 to 2.5; the plot rectangle is columns 40 to 600 and rows 20 to 340
// counted from the bottom of the 350 rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/recorded_session.h"

namespace rl::testing {
namespace {

int colourAt(const DecodedPng& p, int x, int y) {
  const std::uint8_t* c = p.at(x, y);
  return (c[0] << 16) | (c[1] << 8) | c[2];
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string x; std::getline(in, x, ',');) f.push_back(x);
  return f;
}

// The plot rectangle of the screen a native picture of this size shows:
// first and last column, first and last row counted from the bottom.
struct Rectangle {
  int c1, c2, r1, r2;
};
Rectangle plotRectangle(int width, int height) {
  if (width == 320) return {10, 310, 10, 190};
  if (height == 200) return {40, 600, 10, 190};
  return {40, 600, 20, 340};
}

struct PictureChange {
  std::set<int> added;  // colours of the changed pixels
  int changed = 0;
  int outsidePlot = 0;
};

PictureChange compare(const std::string& beforePath, const std::string& afterPath) {
  const DecodedPng a = decodePng(beforePath);
  const DecodedPng b = decodePng(afterPath);
  PictureChange c;
  EXPECT_TRUE(a.ok && b.ok && a.width == b.width && a.height == b.height);
  if (!a.ok || !b.ok || a.width != b.width || a.height != b.height) return c;
  const Rectangle r = plotRectangle(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (colourAt(a, x, y) == colourAt(b, x, y)) continue;
      ++c.changed;
      c.added.insert(colourAt(b, x, y));
      const int up = a.height - 1 - y;
      if (x < r.c1 || x > r.c2 || up < r.r1 || up > r.r2) ++c.outsidePlot;
    }
  return c;
}

class TraceSession : public ::testing::TestWithParam<std::string> {};

TEST_P(TraceSession, CsvOptionsChangeNoOtherOutput) {
  SessionRun s;
  runSession(GetParam(), {"--csv=poles.csv", "--trace-csv=branches.csv"}, s);
  const auto expected = expectedFiles(GetParam());
  EXPECT_EQ(s.run.exitStatus, 0);
  EXPECT_EQ(s.run.out, expected.at("stdout.txt"));
  EXPECT_EQ(s.run.err, "");
  std::set<std::string> names = outputNames(expected);
  names.insert({"poles.csv", "branches.csv"});
  EXPECT_EQ(producedFiles(s), names);
  for (const std::string& n : outputNames(expected))
    EXPECT_TRUE(readFile(s.dir.file(n)) == expected.at(n)) << n << " differs";
}

// Runs the session with `option`: the console and every file but the
// pictures are as recorded; each picture changes in at least `atLeast`
// pixels, all inside the plot, to one colour besides any of `alsoAllowed`.
void expectOnlyPlotPixelsChange(const std::string& session, const std::string& option,
                                int atLeast, const std::set<int>& alsoAllowed = {}) {
  SessionRun s;
  runSession(session, {option}, s);
  const auto expected = expectedFiles(session);
  EXPECT_EQ(s.run.exitStatus, 0);
  EXPECT_EQ(s.run.out, expected.at("stdout.txt"));
  EXPECT_EQ(producedFiles(s), outputNames(expected));
  for (const std::string& n : outputNames(expected)) {
    if (!n.ends_with(".png")) {
      EXPECT_TRUE(readFile(s.dir.file(n)) == expected.at(n)) << n << " differs";
      continue;
    }
    PictureChange c =
        compare((kRecordedSessions / session / "expected" / n).string(), s.dir.file(n));
    EXPECT_GT(c.changed, atLeast) << n;
    for (int colour : alsoAllowed) c.added.erase(colour);
    EXPECT_EQ(c.added.size(), 1u) << n;
    EXPECT_EQ(c.outsidePlot, 0) << n;
  }
}

TEST_P(TraceSession, BranchesChangeOnlyLocusPixelsInsideThePlot) {
  expectOnlyPlotPixelsChange(GetParam(), "--branches", 100);
}

// The damping grid is drawn in the grid colour (its labels' cells may clear
// a few pixels to black) and inside the plot only.
TEST_P(TraceSession, DampingGridChangesOnlyGridPixelsInsideThePlot) {
  expectOnlyPlotPixelsChange(GetParam(), "--damping-grid", 500, {0});
}

INSTANTIATE_TEST_SUITE_P(Recorded, TraceSession, ::testing::ValuesIn(kSessionNames),
                         [](const auto& info) { return info.param; });

// World point to picture pixel in the typed_disk window.
void pixelOf(double x, double y, int& col, int& row) {
  col = static_cast<int>(std::lround(40.0 + (x + 4.5) / 5.0 * 560.0));
  row = 349 - static_cast<int>(std::lround(20.0 + (y + 2.5) / 5.0 * 320.0));
}

struct Vertex {
  int branch;
  double gain, re, im;
};

std::vector<Vertex> tracedVertices(const std::string& csv) {
  std::vector<Vertex> v;
  const auto lines = splitLines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto f = fieldsOf(lines[i]);
    if (f.size() != 5) continue;
    v.push_back({std::atoi(f[1].c_str()), std::strtod(f[2].c_str(), nullptr),
                 std::strtod(f[3].c_str(), nullptr), std::strtod(f[4].c_str(), nullptr)});
  }
  return v;
}

// The typed_disk answers with no sweep points, so that no marker covers the
// branches (a marker is a character cell drawn over what lies beneath).
ProgramRun runWithoutSweep(const TempDir& dir, std::vector<std::string> options) {
  std::string input = readFile((kRecordedSessions / "typed_disk" / "input.txt").string());
  const auto at = input.find("0.5 0 2\n4\n");
  EXPECT_NE(at, std::string::npos);
  input.replace(at, 10, "0.5 0 2\n0\n");
  for (const char* a : {"--display=none", "--png-native", "--png=shot%d.png"})
    options.emplace_back(a);
  return runProgram(RL_PROGRAM, options, input, dir.path());
}

TEST(Branches, PassThroughEveryTracedVertexInTheWindow) {
  TempDir plain;
  EXPECT_EQ(runWithoutSweep(plain, {}).exitStatus, 0);
  TempDir s;
  EXPECT_EQ(runWithoutSweep(s, {"--branches", "--trace-csv=branches.csv"}).exitStatus, 0);
  const PictureChange c = compare(plain.file("shot1.png"), s.file("shot1.png"));
  ASSERT_EQ(c.added.size(), 1u);
  const int locus = *c.added.begin();
  EXPECT_EQ(c.outsidePlot, 0);
  const DecodedPng picture = decodePng(s.file("shot1.png"));
  ASSERT_TRUE(picture.ok);
  const auto vertices = tracedVertices(readFile(s.file("branches.csv")));
  int checked = 0;
  for (const Vertex& v : vertices) {
    if (v.re < -4.4 || v.re > 0.4 || v.im < -2.4 || v.im > 2.4) continue;
    int col = 0, row = 0;
    pixelOf(v.re, v.im, col, row);
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx = -1; dx <= 1 && !found; ++dx)
        found = colourAt(picture, col + dx, row + dy) == locus;
    EXPECT_TRUE(found) << "branch " << v.branch << " K = " << v.gain << " at " << v.re << ", "
                       << v.im;
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

// A value of at least 0 in the listing's E11.4 field: ".dddd" and a signed
// two-digit exponent, right-justified in eleven characters.
std::string e11(double v) {
  int exponent = v == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(v))) + 1;
  long digits = std::lround(v / std::pow(10.0, exponent) * 1e4);
  if (digits == 10000) digits = 1000, ++exponent;
  char text[32];
  std::snprintf(text, sizeof text, ".%04ldE%c%02d", digits, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return std::string(11 - std::string(text).size(), ' ') + text;
}

double fourDigits(double v) {
  const double unit = std::pow(10.0, std::floor(std::log10(v)) - 3.0);
  return std::round(v / unit) * unit;
}

// The gains of interest of 1/(s(s+1)(s+2)) and the sweep over them, line by
// line with the line-control column: breakaway at K = 2/(3 sqrt 3), damping
// 0.707 at K = 0.6526, damping 0.5 at K = 28/27, crossing at K = 6, and the
// end of the trace; the sweep from a tenth of the first to ten times the
// last in about 60 points of gain = gain x multiplier.
std::vector<std::string> thirdOrderAdvice(double finalGain) {
  const double first = 2.0 / (3.0 * std::sqrt(3.0)) / 10.0;
  const double last = finalGain * 10.0;
  const float multiplier = static_cast<float>(fourDigits(std::pow(last / first, 1.0 / 59.0)));
  const float initial = static_cast<float>(fourDigits(first / multiplier));
  int points = 0;
  for (float g = initial; g < last; g = (g + 0.0f) * multiplier) ++points;
  char count[16];
  std::snprintf(count, sizeof count, "%4d", points);
  return {"     ",
          "  GAINS OF INTEREST",
          "      GAIN           AT",
          "  " + e11(0.3849) + "  BREAKAWAY",
          "  " + e11(0.6526) + "  DAMPING RATIO 0.707",
          "  " + e11(28.0 / 27.0) + "  DAMPING RATIO 0.5",
          "  " + e11(6.0) + "  IMAGINARY AXIS CROSSING",
          "  " + e11(finalGain) + "  END OF THE TRACED LOCUS",
          "     ",
          "  SUGGESTED SWEEP  " + e11(initial) + "  " + e11(0.0) + "  " + e11(multiplier) +
              "  POINTS" + count};
}

TEST(SketchAdvice, ListingAndConsoleCarryTheGainsOfInterestByteForByte) {
  SessionRun s;
  runSession("typed_disk", {"--sketch", "--trace-csv=branches.csv"}, s);
  ASSERT_EQ(s.run.exitStatus, 0);
  const auto vertices = tracedVertices(readFile(s.dir.file("branches.csv")));
  ASSERT_FALSE(vertices.empty());
  const std::vector<std::string> advice = thirdOrderAdvice(vertices.back().gain);

  std::string inListing;
  for (const std::string& l : advice) inListing += l + "\r\n";
  const std::string listing = readFile(s.dir.file("list.txt"));
  EXPECT_NE(listing.find("    NONE\r\n" + inListing + "  \r\n\r\n  ****************"),
            std::string::npos)
      << listing;

  // On the console: no line-control column, blank lines empty, and each
  // line ended as the next begins; then the first gain question.
  std::string onConsole;
  for (const std::string& l : advice) {
    std::string shown = l.substr(1);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    onConsole += "\r\n" + shown;
  }
  EXPECT_NE(s.run.out.find(onConsole + "\r\n GAIN VARIABLES"), std::string::npos) << s.run.out;
}

// Six real poles typed as the coefficients of the denominator, two of them
// so close that the rules take them as one double pole: the crossing is the
// stored coefficients' (omega 2.279250, K 27192.088), the damping lines are
// met four times, twice where the loop is unstable, and the traced vertex at
// the crossing gain lies on the axis.
TEST(SketchAdvice, SixPolesAsCoefficientsListTheirCrossingsAndTraceThemOnTheAxis) {
  TempDir dir;
  const std::string input =
      "1\n2\nlist.txt\n1\n2\n0\n1\n6\n"
      "1 32.19429 409.4787 2595.843 8436.165 12616.5 5722.887\n3\n0 1 2\n3\nx\nN\nN\nN\n";
  const ProgramRun run = runProgram(
      RL_PROGRAM, {"--sketch", "--display=none", "--trace-csv=t.csv"}, input, dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string listing = readFile(dir.file("list.txt"));
  EXPECT_NE(listing.find("  IMAGINARY AXIS CROSSINGS\r\n      OMEGA          GAIN\r\n"
                         "    .2279E+01    .2719E+05  \r\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("    .3474E+04  DAMPING RATIO 0.707\r\n"
                         "    .6361E+04  DAMPING RATIO 0.5\r\n"
                         "    .2719E+05  IMAGINARY AXIS CROSSING\r\n"
                         "    .4709E+05  DAMPING RATIO 0.707  UNSTABLE\r\n"
                         "    .8375E+06  DAMPING RATIO 0.5  UNSTABLE\r\n"),
            std::string::npos)
      << listing;
  int onAxis = 0;
  for (const Vertex& v : tracedVertices(readFile(dir.file("t.csv"))))
    if (std::fabs(v.gain - 27192.088) < 0.005 && std::fabs(std::fabs(v.im) - 2.279250) < 1e-6) {
      EXPECT_EQ(v.re, 0.0) << "K = " << v.gain;
      ++onAxis;
    }
  EXPECT_EQ(onAxis, 2);
}

}  // namespace
}  // namespace rl::testing
