// The SVG and PDF pictures (--svg, --pdf) and the report style: rendered by
// independent programs (librsvg's rsvg-convert, poppler's pdftoppm and, when
// it is installed, headless Chromium) they match the PNG of the same plot
// within antialiasing; their labels are text; they are numbered and written
// as the PNG snapshots are; and asking for them changes nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/picture_match.h"
#include "support/rendering_match.h"
#include "support/png_reader.h"
#include "support/example_session.h"
#include "support/run_program.h"
#include "support/xvfb_server.h"
#include "support/non_regular_targets.h"

namespace fs = std::filesystem;

namespace rl::testing {
namespace {

// An example's session run in a folder of its own with the options given.
std::vector<std::string> withoutDisplay(std::vector<std::string> args) {
  args.insert(args.begin(), "--display=none");
  return args;
}

struct Session : ExampleSession {
  Session(const std::string& example, std::vector<std::string> args)
      : ExampleSession(example, withoutDisplay(std::move(args))) {}
};

struct StyleCase {
  const char* name;
  const char* example;
  std::vector<std::string> options;
};

const std::vector<StyleCase>& styleCases() {
  static const std::vector<StyleCase> cases = {
      {"screen, branches and damping grid", "three_poles", {"--branches", "--damping-grid"}},
      {"screen, sketch", "rhp_zero", {"--sketch"}},
      {"report, branches and damping grid",
       "three_poles",
       {"--style=report", "--branches", "--damping-grid"}},
      {"report, branches and sketch", "rhp_zero", {"--style=report", "--branches", "--sketch"}},
  };
  return cases;
}

TEST(VectorPicture, RenderedSvgAndPdfMatchThePngOfTheSamePlot) {
  if (!x11::onPath("rsvg-convert") || !x11::onPath("pdftoppm"))
    GTEST_SKIP() << "rsvg-convert or pdftoppm missing (scripts/deps test installs them)";
  const bool chromium = x11::onPath("chromium");
  for (const StyleCase& c : styleCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.options;
    for (const char* a : {"--png=p-%d.png", "--svg=p-%d.svg", "--pdf=p-%d.pdf"}) args.push_back(a);
    Session s(c.example, args);
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.err;
    const std::string svg = s.file("p-2.svg"), pdf = s.file("p-2.pdf"), png = s.file("p-2.png");
    ASSERT_TRUE(runQuietly("rsvg-convert -w 1280 -h 960 -o " + s.file("rsvg.png") + " " + svg));
    expectRenderingMatches(std::string(c.name) + ", rsvg-convert", png, s.file("rsvg.png"));
    ASSERT_TRUE(runQuietly("pdftoppm -png -r 144 -singlefile " + pdf + " " + s.file("poppler")));
    expectRenderingMatches(std::string(c.name) + ", pdftoppm", png, s.file("poppler.png"));
    if (!chromium) continue;
    ASSERT_TRUE(
        runQuietly("chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                   "--window-size=1280,960 --screenshot=" +
                   s.file("chromium.png") + " file://" + svg));
    expectRenderingMatches(std::string(c.name) + ", chromium", png, s.file("chromium.png"));
  }
  if (!chromium) std::cout << "chromium not installed: its rendering was not compared\n";
}

// The measure tells a different plot apart: the same session without the
// damping grid, or the first wait's picture for the second's.
TEST(VectorPicture, TheMatchTellsADifferentPlotApart) {
  if (!x11::onPath("rsvg-convert")) GTEST_SKIP() << "rsvg-convert missing";
  struct Case {
    const char* name;
    std::vector<std::string> pngOptions, svgOptions;
    const char* svg;
  };
  const std::vector<Case> cases = {
      {"without the damping grid", {"--damping-grid"}, {}, "p-2.svg"},
      {"the first wait for the second", {"--style=report"}, {"--style=report"}, "p-1.svg"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pngArgs = c.pngOptions, svgArgs = c.svgOptions;
    pngArgs.push_back("--png=p-%d.png");
    svgArgs.push_back("--svg=p-%d.svg");
    Session png("three_poles", pngArgs);
    Session svg("three_poles", svgArgs);
    ASSERT_TRUE(
        runQuietly("rsvg-convert -w 1280 -h 960 -o " + svg.file("r.png") + " " + svg.file(c.svg)));
    const PictureMatch m = matchPictures(decodePng(png.file("p-2.png")),
                                         decodePng(svg.file("r.png")), RenderingLimits{}.radius);
    std::cout << c.name << ": " << 100.0 * m.unmatchedFirst << "% and " << 100.0 * m.unmatchedSecond
              << "% unmatched, largest patch " << m.largestPatch << "\n";
    EXPECT_FALSE(within(m)) << c.name;
  }
}

TEST(VectorPicture, LabelsAreTextInTheSvgAndThePdf) {
  const bool poppler = x11::onPath("pdftotext");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> svgText;  // whole <text> contents
    std::vector<std::string> pdfText;  // words pdftotext finds
  };
  const std::vector<Case> cases = {
      {"screen", {}, {">-4.5</text>", ">0.5</text>", ">X</text>"}, {"-4.5", "-2.0", "0.5"}},
      {"report",
       {"--style=report", "--branches"},
       {">Real axis</text>", ">Imaginary axis</text>", ">open-loop poles</text>",
        ">closed-loop poles</text>", ">traced branches</text>",
        ">G(s)H(s) = 1 / (s^3 + 3 s^2 + 2 s)</text>", ">K = 0.5 to 20 (40 gains)</text>"},
       {"Real axis", "Imaginary", "open-loop poles", "G(s)H(s) = 1 / (s^3 + 3 s^2 + 2 s)",
        "K = 0.5 to 20 (40 gains)"}},
      {"report with a design",
       {"--style=report", "--branches", "--design=0.5,2"},
       {">design targets</text>", ">designed locus</text>", ">traced branches</text>"},
       {"design targets", "designed locus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.options;
    args.push_back("--svg=p.svg");
    args.push_back("--pdf=p.pdf");
    Session s("three_poles", args);
    ASSERT_EQ(s.result.exitStatus, 0) << s.result.err;
    const std::string svg = readFile(s.file("p.svg"));
    for (const std::string& t : c.svgText) EXPECT_NE(svg.find(t), std::string::npos) << t;
    if (!poppler) continue;
    ASSERT_TRUE(runQuietly("pdftotext -raw " + s.file("p.pdf") + " " + s.file("p.txt")));
    const std::string text = readFile(s.file("p.txt"));
    for (const std::string& t : c.pdfText) EXPECT_NE(text.find(t), std::string::npos) << t;
  }
}

// %d is the wait number; without it each picture replaces the last. No
// temporary file stays, and no default PNG is written beside them.
TEST(VectorPicture, PicturesAreNumberedAsThePngSnapshotsAre) {
  Session s("three_poles", {"--svg=n-%d.svg", "--pdf=last.pdf"});
  ASSERT_EQ(s.result.exitStatus, 0) << s.result.err;
  EXPECT_EQ(s.result.err, "");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(s.dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"last.pdf", "n-1.svg", "n-2.svg", "three_poles.dat",
                                             "three_poles.in", "three_poles.lst"}));
}

// cairo, which brings the X libraries, is loaded only when a PDF or a PNG
// is drawn with it: an SVG is written without it.
TEST(VectorPicture, CairoIsLoadedOnlyForThePicturesDrawnWithIt) {
  struct Case {
    const char* option;
    bool cairo;
  };
  for (const Case& c : {Case{"--svg=p.svg", false}, Case{"--pdf=p.pdf", true}}) {
    SCOPED_TRACE(c.option);
    TempDir dir, reports;
    copyExample("three_poles", dir.path());
    auto r =
        runProgram(RL_PROGRAM, {"--display=none", c.option}, readFile(dir.file("three_poles.in")),
                   dir.path(), {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + reports.file("ld")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    std::string mapped;
    for (const auto& e : fs::directory_iterator(reports.path())) mapped += readFile(e.path());
    ASSERT_NE(mapped.find("libc.so"), std::string::npos) << "the loader's reports are read";
    EXPECT_EQ(mapped.find("libcairo") != std::string::npos, c.cairo);
  }
}

// Asking for SVG and PDF pictures changes no byte of the console, the
// listing or the PNG snapshots.
TEST(VectorPicture, AskingForVectorPicturesChangesNothingElse) {
  Session plain("three_poles", {"--png-native", "--png=p-%d.png"});
  Session vectors("three_poles",
                  {"--png-native", "--png=p-%d.png", "--svg=p-%d.svg", "--pdf=p-%d.pdf"});
  ASSERT_EQ(plain.result.exitStatus, 0);
  ASSERT_EQ(vectors.result.exitStatus, 0);
  EXPECT_EQ(plain.result.out, vectors.result.out);
  EXPECT_EQ(plain.result.err, vectors.result.err);
  EXPECT_EQ(readFile(plain.file("three_poles.lst")), readFile(vectors.file("three_poles.lst")));
  for (const char* png : {"p-1.png", "p-2.png"})
    EXPECT_EQ(readFile(plain.file(png)), readFile(vectors.file(png))) << png;
}

// A picture that cannot be written is reported, the run goes to its normal
// stop and ends with status 3; what stood at the target is left alone.
TEST(VectorPicture, AnUnwritablePictureEndsWithStatusThreeAndLeavesTheTargetAlone) {
  for (const char* option : {"--svg=", "--pdf=", "--style=report --png="}) {
    for (const NonRegularTarget& t : {kFolder, kFullDiskDevice}) {
      SCOPED_TRACE(std::string(option) + " " + t.name);
      TempDir dir;
      const std::string target = dir.file("plot");
      if (!madeAt(t, target)) continue;
      std::vector<std::string> args = {"--display=none"};
      std::string words = option;
      if (words.rfind("--style=report ", 0) == 0) {
        args.push_back("--style=report");
        words.erase(0, 15);
      }
      args.push_back(words + target);
      copyExample("three_poles", dir.path());
      auto r = runProgram(RL_PROGRAM, args, readFile(dir.file("three_poles.in")), dir.path());
      EXPECT_EQ(r.exitStatus, 3) << r.err;
      EXPECT_NE(r.out.find("Stop - Program terminated.\r\n"), std::string::npos);
      const std::string line =
          "rootlocus: plot not written to " + target + ": not a regular file\n";
      EXPECT_EQ(r.err, line + line);
      EXPECT_TRUE(t.intact(target));
    }
  }
}

}  // namespace
}  // namespace rl::testing
