// --sketch adds to a run and changes nothing else. Four recorded sessions
// (typed and loaded problems, listings on the printer and on disk, display
// modes 1 to 3, a saved problem) are run again: without the option every
// output is byte for byte what the program wrote before the option existed;
// with it the saved problem is still the same, the console differs only by
// the gains of interest before each problem's first gain question, the
// listings only by the rules block and the damping columns, and the pictures
// only by pixels of one marker colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/gain_advice_text.h"
#include "support/png_reader.h"
#include "support/recorded_session.h"

namespace rl::testing {
namespace {

namespace fs = std::filesystem;

void runSession(const std::string& name, bool sketch, SessionRun& s) {
  runSession(name, sketch ? std::vector<std::string>{"--sketch"} : std::vector<std::string>{}, s);
}

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SketchSession : public ::testing::TestWithParam<std::string> {};

TEST_P(SketchSession, WithoutTheOptionEveryOutputIsAsBefore) {
  SessionRun s;
  runSession(GetParam(), false, s);
  const auto expected = expectedFiles(GetParam());
  EXPECT_EQ(s.run.exitStatus, 0);
  EXPECT_EQ(s.run.out, expected.at("stdout.txt"));
  EXPECT_EQ(s.run.err, "");
  EXPECT_EQ(producedFiles(s), outputNames(expected));
  for (const std::string& n : outputNames(expected))
    EXPECT_TRUE(readFile(s.dir.file(n)) == expected.at(n)) << n << " differs";
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Stripped {
  std::vector<std::string> lines;  // trailing blanks removed
  int blocks = 0;                  // sketching-rules blocks taken out
  int dampedLines = 0;             // closed-loop lines cut back
};

// A sketched listing with its rules blocks taken out and its closed-loop
// lines cut back to the polar form.
Stripped stripSketch(const std::string& text) {
  Stripped s;
  const std::vector<std::string> in = splitLines(text);
  bool inPoles = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::string line = rtrim(in[i]);
    if (line.find("ROOT LOCUS SKETCH RULES FOR K > 0") != std::string::npos) {
      ++s.blocks;
      s.lines.pop_back();  // the blank line before the heading
      while (i < in.size() && in[i].find("****************") == std::string::npos) ++i;
      ++i;  // the empty line after the asterisks
      continue;
    }
    const auto polar = line.find("POLAR FORM");
    if (polar != std::string::npos) {
      EXPECT_NE(line.find("DAMPING      NAT. FREQ."), std::string::npos) << line;
      s.lines.push_back(line.substr(0, polar + 10));
      inPoles = true;
      continue;
    }
    if (inPoles && line.size() > 40) {
      // Two fields of 11 and their 2X gaps follow the angle.
      s.lines.push_back(rtrim(line.substr(0, line.size() - 26)));
      ++s.dampedLines;
      continue;
    }
    inPoles = false;
    s.lines.push_back(line);
  }
  return s;
}

std::vector<std::string> trimmedLines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : splitLines(text)) out.push_back(rtrim(l));
  return out;
}

// Every pixel that the sketch changed is either the background or one
// colour that the plot already uses (the open-loop marker colour); and at
// least one changed.
void expectOnlyMarksAdded(const std::string& before, const std::string& after) {
  const DecodedPng a = decodePng(before);
  const DecodedPng b = decodePng(after);
  ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  auto colourAt = [](const DecodedPng& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return (c[0] << 16) | (c[1] << 8) | c[2];
  };
  const int background = colourAt(a, 0, 0);
  std::set<int> added;
  std::set<int> used;
  int changed = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      used.insert(colourAt(a, x, y));
      if (colourAt(a, x, y) == colourAt(b, x, y)) continue;
      ++changed;
      if (colourAt(b, x, y) != background) added.insert(colourAt(b, x, y));
    }
  EXPECT_GT(changed, 0);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(used.contains(*added.begin()));
}

TEST_P(SketchSession, WithTheOptionOnlyTheRulesAreAdded) {
  SessionRun s;
  runSession(GetParam(), true, s);
  const auto expected = expectedFiles(GetParam());
  EXPECT_EQ(s.run.exitStatus, 0);
  // The console gains only the advice before each problem's first gain question.
  std::vector<std::string> advice;
  EXPECT_EQ(cutGainAdvice(s.run.out, advice), expected.at("stdout.txt"));
  EXPECT_EQ(advice.size(), countOf(expected.at("stdout.txt"), "Do you want to do another") + 0u);
  EXPECT_EQ(s.run.err, "");
  EXPECT_EQ(producedFiles(s), outputNames(expected));
  for (const std::string& n : outputNames(expected)) {
    const std::string got = readFile(s.dir.file(n));
    if (n.ends_with(".png")) {
      expectOnlyMarksAdded((kRecordedSessions / GetParam() / "expected" / n).string(),
                           s.dir.file(n));
    } else if (n == "list.txt" || n == "printer.txt") {
      const Stripped st = stripSketch(got);
      EXPECT_GT(st.dampedLines, 0) << n;
      EXPECT_EQ(st.lines, trimmedLines(expected.at(n))) << n;
      // The rules come once, with the open-loop report, wherever that went.
      const bool hasReport = expected.at(n).find("****************") != std::string::npos;
      EXPECT_EQ(st.blocks, hasReport ? 1 : 0) << n;
    } else {
      EXPECT_TRUE(got == expected.at(n)) << n << " differs";  // the saved problem
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, SketchSession, ::testing::ValuesIn(kSessionNames),
                         [](const auto& info) { return info.param; });

// The rules block of a problem typed factored with unity feedback, listed on
// disk (start-up answers: EGA, disk listing "list.txt", keyboard).
std::string typedBlock(const std::string& zeros, int zeroCount, const std::string& poles,
                       int poleCount, const std::string& pair) {
  TempDir dir;
  const std::string input = "1\n2\nlist.txt\n1\n1\n" + std::to_string(zeroCount) + "\n" +
                            (zeroCount > 0 ? zeros + "\n" : "") + "0\n1\n" +
                            std::to_string(poleCount) + "\n" + poles + "\n1\n" + pair +
                            "\n3\n1 0 1\n1\n\nN\nN\nN\n";
  const ProgramRun run = runProgram(RL_PROGRAM, {"--sketch", "--display=none"}, input, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string listing = readFile(dir.file("list.txt"));
  const auto from = listing.find("\r\n  ROOT LOCUS SKETCH RULES FOR K > 0");
  const auto to = listing.find("  ****************", from);
  if (from == std::string::npos || to == std::string::npos) return listing;
  return withoutGainAdvice(listing.substr(from + 2, to - from - 2));
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The end of a block of an open loop without complex zeros, up to the
// asterisks.
const std::string kNoArrivalsToTheEnd =
    crlfLines({"     ", "  ARRIVAL ANGLES AT COMPLEX ZEROS",
               "      REAL           IMAG       ANGLE (DEG)", "    NONE", "  ", ""});

// Poles -7.6, -6.7, -6.3, -5.3, -3.4 +- 0.9j: the real axis holds [-7.6, -6.7]
// and [-6.3, -5.3]; worked from the roots, N D' - N' D = -D' has the real
// roots -7.3201 (K = 5.7861) and -5.7058 (K = 2.7821) on them (and -6.5100,
// where K < 0); the locus crosses at w = 2.9743 with K = 52004; the pair
// leaves at 180 - 12.09 - 15.26 - 17.24 - 25.35 - 90 = +-20.06 degrees.
TEST(SketchReproducer, CloseRealPolesKeepTheirOwnSegments) {
  EXPECT_EQ(typedBlock("", 0, "-7.6 -6.7 -6.3 -5.3", 4, "-3.4 0.9"),
            crlfLines({
                "  ROOT LOCUS SKETCH RULES FOR K > 0",
                "     ",
                "  BRANCHES   6    ZEROS AT INFINITY   6",
                "     ",
                "  ASYMPTOTES   6    CENTROID -.5450E+01",
                "  ANGLES (DEGREES)",
                "    .3000E+02    .9000E+02    .1500E+03   -.1500E+03",
                "   -.9000E+02   -.3000E+02  ",
                "     ",
                "  REAL AXIS ON THE LOCUS",
                "      FROM           TO",
                "   -.7600E+01   -.6700E+01",
                "   -.6300E+01   -.5300E+01",
                "     ",
                "  BREAK POINTS",
                "      SIGMA          GAIN",
                "   -.7320E+01    .5786E+01  BREAKAWAY",
                "   -.5706E+01    .2782E+01  BREAKAWAY",
                "     ",
                "  IMAGINARY AXIS CROSSINGS",
                "      OMEGA          GAIN",
                "    .2974E+01    .5200E+05  ",
                "     ",
                "  DEPARTURE ANGLES AT COMPLEX POLES",
                "      REAL           IMAG       ANGLE (DEG)",
                "   -.3400E+01   -.9000E+00   -.2006E+02  ",
                "   -.3400E+01    .9000E+00    .2006E+02  ",
            }) + kNoArrivalsToTheEnd);
}

// Zeros -6.1, -7.4; poles -5.9, -2.2, -6.4, -2.1, -0.2, -2.5 +- 2.2j: N D' - N' D
// has the real roots -8.1794 (K = 26928, a break-in left of the zero -7.4),
// -5.4524 (K = 261.08) and -0.72977 (K = 6.9647), both between poles, and
// -2.1504, where K < 0; near -6.19 it has only the pair -6.1939 +- 0.2121j, so
// there is no inflection there. Crossing w = 1.2977 at K = 79.656; the pair
// leaves at +-108.93 degrees.
TEST(SketchReproducer, NoInflectionWhereTheBreakEquationHasNoRealRoot) {
  EXPECT_EQ(typedBlock("-6.1 -7.4", 2, "-5.9 -2.2 -6.4 -2.1 -0.2", 5, "-2.5 2.2"),
            crlfLines({
                "  ROOT LOCUS SKETCH RULES FOR K > 0",
                "     ",
                "  BRANCHES   7    ZEROS AT INFINITY   5",
                "     ",
                "  ASYMPTOTES   5    CENTROID -.1660E+01",
                "  ANGLES (DEGREES)",
                "    .3600E+02    .1080E+03    .1800E+03   -.1080E+03",
                "   -.3600E+02  ",
                "     ",
                "  REAL AXIS ON THE LOCUS",
                "      FROM           TO",
                "    -INFINITY   -.7400E+01",
                "   -.6400E+01   -.6100E+01",
                "   -.5900E+01   -.2200E+01",
                "   -.2100E+01   -.2000E+00",
                "     ",
                "  BREAK POINTS",
                "      SIGMA          GAIN",
                "   -.8179E+01    .2693E+05  BREAK-IN",
                "   -.5452E+01    .2611E+03  BREAKAWAY",
                "   -.7298E+00    .6965E+01  BREAKAWAY",
                "     ",
                "  IMAGINARY AXIS CROSSINGS",
                "      OMEGA          GAIN",
                "    .1298E+01    .7966E+02  ",
                "     ",
                "  DEPARTURE ANGLES AT COMPLEX POLES",
                "      REAL           IMAG       ANGLE (DEG)",
                "   -.2500E+01   -.2200E+01   -.1089E+03  ",
                "   -.2500E+01    .2200E+01    .1089E+03  ",
            }) + kNoArrivalsToTheEnd);
}

}  // namespace
}  // namespace rl::testing
