// The step response's picture as SVG and PDF (--step-svg, --step-pdf): the
// labels are text, and what independent programs draw of the files
// (librsvg's rsvg-convert, poppler's pdftoppm and pdftotext) is the
// --step-png of the same response, up to the letters of a scalable font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/picture_match.h"
#include "support/rendering_match.h"
#include "support/png_reader.h"
#include "support/example_session.h"
#include "support/run_program.h"
#include "support/xvfb_server.h"
#include "support/non_regular_targets.h"

namespace rl::testing {
namespace {

// As the plot's vector pictures are compared with its PNG, but for the
// share of the rendering's ink the PNG lacks: all of that is letters (the
// scalable font's strokes against the screen's 8 x 14 glyphs), and the
// step picture is a third text, several times the plot's share, so it may
// reach kLetters' share. Without its text the rendering must match all
// but kLinesTolerance of its ink: the lines, dashes and dots are exact.
constexpr RenderingLimits kLetters{.second = 0.045};
constexpr double kLinesTolerance = 0.002;
constexpr int kRadius = RenderingLimits{}.radius;

// three_poles' session in a folder of its own, with the step options given:
// K = 1.037 overshoots and settles, K = 7 grows without bound.
std::vector<std::string> withStepGains(std::vector<std::string> args) {
  args.insert(args.begin(), {"--display=none", "--step-at=1.037,7"});
  return args;
}

struct Session : ExampleSession {
  explicit Session(std::vector<std::string> args)
      : ExampleSession("three_poles", withStepGains(std::move(args))) {}
};

// The document without its <text> elements.
std::string withoutText(std::string svg) {
  for (std::size_t at; (at = svg.find("<text")) != std::string::npos;)
    svg.erase(at, svg.find("</text>", at) + 7 - at);
  return svg;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::vector<std::string> kAllPictures = {"--step-png=s%d.png", "--step-svg=s%d.svg",
                                               "--step-pdf=s%d.pdf"};

TEST(StepVectorPicture, RenderedSvgAndPdfMatchTheStepPngOfTheSameResponse) {
  if (!x11::onPath("rsvg-convert") || !x11::onPath("pdftoppm"))
    GTEST_SKIP() << "rsvg-convert or pdftoppm missing (scripts/deps test installs them)";
  Session s(kAllPictures);
  ASSERT_EQ(s.result.exitStatus, 0) << s.result.err;
  for (const char* n : {"1", "2"}) {
    SCOPED_TRACE(n);
    const std::string png = s.file(std::string("s") + n + ".png");
    const DecodedPng size = decodePng(png);
    ASSERT_TRUE(size.ok) << size.error;
    const std::string wh =
        " -w " + std::to_string(size.width) + " -h " + std::to_string(size.height);
    ASSERT_TRUE(runQuietly("rsvg-convert" + wh + " -o " + s.file("rsvg.png") + " " +
                           s.file(std::string("s") + n + ".svg")));
    expectRenderingMatches(std::string("response ") + n + ", rsvg-convert", png, s.file("rsvg.png"),
                           kLetters);
    writeFile(s.file("lines.svg"), withoutText(readFile(s.file(std::string("s") + n + ".svg"))));
    ASSERT_TRUE(
        runQuietly("rsvg-convert" + wh + " -o " + s.file("lines.png") + " " + s.file("lines.svg")));
    const PictureMatch lines =
        matchPictures(decodePng(png), decodePng(s.file("lines.png")), kRadius);
    std::cout << "response " << n << " without text: " << 100.0 * lines.unmatchedSecond
              << "% of the rendering's ink unmatched\n";
    EXPECT_LE(lines.unmatchedSecond, kLinesTolerance);
    ASSERT_TRUE(runQuietly("pdftoppm -png -r 144 -singlefile " +
                           s.file(std::string("s") + n + ".pdf") + " " + s.file("poppler")));
    expectRenderingMatches(std::string("response ") + n + ", pdftoppm", png, s.file("poppler.png"),
                           kLetters);
  }
}

TEST(StepVectorPicture, LabelsAreTextInTheSvgAndThePdf) {
  Session s(kAllPictures);
  ASSERT_EQ(s.result.exitStatus, 0) << s.result.err;
  const std::string svg = readFile(s.file("s1.svg"));
  for (const char* label : {">y(t)</text>", ">t (s)</text>", ">K = 1.037", ">0.0</text>"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  if (!x11::onPath("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  ASSERT_TRUE(runQuietly("pdftotext -raw " + s.file("s1.pdf") + " " + s.file("s1.txt")));
  const std::string text = readFile(s.file("s1.txt"));
  for (const char* label : {"y(t)", "t (s)", "K = 1.037"})
    EXPECT_NE(text.find(label), std::string::npos) << label << " in:\n" << text;
}

TEST(StepVectorPicture, AskingForThemChangesNothingElse) {
  Session plain({"--step-png=s%d.png"});
  Session vectors(kAllPictures);
  ASSERT_EQ(plain.result.exitStatus, 0) << plain.result.err;
  EXPECT_EQ(plain.result.out, vectors.result.out);
  EXPECT_EQ(plain.result.err, vectors.result.err);
  for (const char* png : {"s1.png", "s2.png"})
    EXPECT_EQ(readFile(plain.file(png)), readFile(vectors.file(png))) << png;
}

// With --style=report the step pictures are the report style's: titled axes,
// a legend of what the response has, a caption naming G, H, the gain and
// the figures; the PNG is drawn from the same picture as the SVG and PDF.
// The console is what the screen style gives.
TEST(StepVectorPicture, TheReportStyleLaysTheResponseOutForAReport) {
  std::vector<std::string> args = kAllPictures;
  args.push_back("--style=report");
  Session report(args);
  Session screen(kAllPictures);
  ASSERT_EQ(report.result.exitStatus, 0) << report.result.err;
  EXPECT_EQ(report.result.out, screen.result.out);
  EXPECT_EQ(report.result.err, screen.result.err);

  const std::string settles = readFile(report.file("s1.svg"));
  for (const char* text :
       {">Time (s)</text>", ">Response</text>", ">response</text>", ">final value</text>",
        ">2 % band</text>", ">peak</text>", ">settling time</text>",
        ">G(s) = 1 / (s^3 + 3 s^2 + 2 s), H(s) = 1</text>",
        ">Unit step response at K = 1.037: overshoot "})
    EXPECT_NE(settles.find(text), std::string::npos) << text;
  const std::string grows = readFile(report.file("s2.svg"));
  EXPECT_NE(grows.find(">Unit step response at K = 7: unstable</text>"), std::string::npos);
  for (const char* absent : {">final value</text>", ">peak</text>", ">settling time</text>"})
    EXPECT_EQ(grows.find(absent), std::string::npos) << absent;

  const DecodedPng png = decodePng(report.file("s1.png"));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 960);
  if (x11::onPath("rsvg-convert")) {
    ASSERT_TRUE(runQuietly("rsvg-convert -w 1280 -h 960 -o " + report.file("rsvg.png") + " " +
                           report.file("s1.svg")));
    const PictureMatch m = matchPictures(png, decodePng(report.file("rsvg.png")), kRadius);
    EXPECT_TRUE(within(m)) << m.unmatchedFirst << " " << m.unmatchedSecond << " " << m.largestPatch;
  }
  if (!x11::onPath("pdftotext")) return;
  ASSERT_TRUE(runQuietly("pdftotext -raw " + report.file("s1.pdf") + " " + report.file("s1.txt")));
  const std::string text = readFile(report.file("s1.txt"));
  for (const char* words : {"Time (s)", "settling time", "H(s) = 1"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " in:\n" << text;
}

// The run goes on to its normal stop, ends with status 3 and leaves what
// stood at the target alone.
TEST(StepVectorPicture, AnUnwritablePictureEndsWithStatusThree) {
  for (const char* option : {"--step-svg=", "--step-pdf="}) {
    for (const NonRegularTarget& t : {kFolder, kFullDiskDevice}) {
      SCOPED_TRACE(std::string(option) + " " + t.name);
      TempDir where;
      const std::string target = where.file("step");
      if (!madeAt(t, target)) continue;
      Session s({option + target});
      EXPECT_EQ(s.result.exitStatus, 3) << s.result.err;
      EXPECT_NE(s.result.out.find("Stop - Program terminated.\r\n"), std::string::npos);
      const std::string line =
          "rootlocus: step response not written to " + target + ": not a regular file\n";
      EXPECT_EQ(s.result.err, line + line);
      EXPECT_TRUE(t.intact(target));
    }
  }
}

}  // namespace
}  // namespace rl::testing
