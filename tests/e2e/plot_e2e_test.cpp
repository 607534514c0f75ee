// The plot of the built program, read back from the PNG snapshots it writes
// at each key wait (--png-native: one PNG pixel per screen pixel). Pixel
// positions are worked out here from the window the scale rules give and
// the world-to-pixel mapping of the plot frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "adapter/font.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace rl::testing {
namespace {

struct ModeGeometry {
  const char* answer;
  int width, height;                               // screen pixels
  int leftColumn, rightColumn, bottomRow, topRow;  // plot rectangle
  int cellHeight;                                  // cells are 8 wide
};

constexpr ModeGeometry kModes[] = {
    {"1", 640, 350, 40, 600, 20, 340, 14},
    {"2", 640, 200, 40, 600, 10, 190, 8},
    {"3", 320, 200, 10, 310, 10, 190, 8},
    {"12", 320, 200, 10, 310, 10, 190, 8},  // any other answer: as 3, without the palette
};

// The world-to-pixel mapping of a frame over the window.
struct Mapping {
  float xScale, xOffset, yScale, yOffset;
  Mapping(const ModeGeometry& m, float xmin, float xmax, float ymin, float ymax) {
    xScale = static_cast<float>(m.rightColumn - m.leftColumn) / (xmax - xmin);
    xOffset = std::trunc(static_cast<float>(m.leftColumn) - xmin * xScale + 0.5f);
    yScale = static_cast<float>(m.topRow - m.bottomRow) / (ymax - ymin);
    yOffset = std::trunc(static_cast<float>(m.bottomRow) - ymin * yScale + 0.5f);
  }
  int col(float x) const {
    return static_cast<int>(std::trunc(double{x} * xScale + double{xOffset}));
  }
  int y(float v) const {
    return static_cast<int>(std::trunc(double{v} * yScale + double{yOffset}));
  }
};

// A decoded snapshot seen with y counted upward from the bottom row.
struct Picture {
  DecodedPng png;
  explicit Picture(const std::string& path) : png(decodePng(path)) {}
  std::array<std::uint8_t, 3> rgb(int x, int y) const {
    const std::uint8_t* p = png.at(x, png.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // The background is the colour of the top-left corner, where nothing is
  // drawn in any mode.
  bool lit(int x, int y) const { return rgb(x, y) != rgb(0, png.height - 1); }

  // The cell with lower-left corner (x, y) shows character c opaquely:
  // glyph pixels in one colour that is not the background, the rest
  // background.
  bool cellShows(int x, int y, char c, int ch) const {
    const auto code = static_cast<unsigned char>(c);
    const std::span<const std::uint8_t> glyph = adapter::glyphFor(code, ch);
    std::array<std::uint8_t, 3> ink{};
    bool inkSeen = false;
    for (int g = 0; g < ch; ++g)
      for (int i = 0; i < 8; ++i) {
        const int px = x + i;
        const int py = y + ch - 1 - g;
        const bool on = glyph[static_cast<std::size_t>(g)] & (0x80 >> i);
        if (!on) {
          if (lit(px, py)) return false;
          continue;
        }
        if (!lit(px, py)) return false;
        if (inkSeen && rgb(px, py) != ink) return false;
        ink = rgb(px, py);
        inkSeen = true;
      }
    return true;
  }
  // The character centred on pixel (c, r), as plotPoints puts a marker,
  // allowing the centre one pixel either way (a computed root a hair off an
  // integral pixel position).
  bool markerNear(int c, int r, char ch, int cellHeight) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (cellShows(c + dx - 4, r + dy - cellHeight / 2, ch, cellHeight)) return true;
    return false;
  }
};

// G(s) = 1/(s(s+4)), unity feedback: poles 0 and -4, window x -9..1,
// y -5..5, steps 1. The sweep starts at gain 4: the double pole -2.
void typeProblem(Transcript& t) {
  t.factoredG({{}, {}, "1", {"0", "-4"}, {}}).unityH();
}

struct Folder {
  TempDir dir;
  bool has(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
  }
  ProgramRun go(const std::string& script, std::vector<std::string> args) const {
    return runProgram(RL_PROGRAM, args, script, dir.path());
  }
  std::vector<std::string> pngArgs() const {
    return {"--display=none", "--png=" + dir.file("p%d.png"), "--png-native",
            "--printer=" + dir.file("printer.txt")};
  }
};

TEST(PlotEndToEndTest, MarkersGridAndAxesSitWhereTheMappingPutsThemInEveryMode) {
  for (const ModeGeometry& m : kModes) {
    SCOPED_TRACE(std::string("display mode ") + m.answer);
    Folder f;
    // G(s) = (s+2)/(s(s+4)): the same window; gain 3 gives the poles -1, -6.
    Transcript t;
    t.startUp(m.answer, "0", "1").factoredG({{"-2"}, {}, "1", {"0", "-4"}, {}}).unityH();
    t.gains("0 3 1", "1").key("").rerun({"N"}).save("N").another({"N"}).stop();
    auto run = f.go(t.script(), f.pngArgs());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, t.screen());
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(f.has("p2.png"));
    Picture pic(f.dir.file("p1.png"));
    ASSERT_TRUE(pic.png.ok) << pic.png.error;
    ASSERT_EQ(pic.png.width, m.width);
    ASSERT_EQ(pic.png.height, m.height);

    const Mapping map(m, -9.0f, 1.0f, -5.0f, 5.0f);
    const int ya = map.y(0.0f);
    const int xa = map.col(0.0f);
    // Open-loop poles: an X each, exactly at the mapped pixel.
    for (float pole : {0.0f, -4.0f})
      EXPECT_TRUE(pic.cellShows(map.col(pole) - 4, ya - m.cellHeight / 2, 'X', m.cellHeight))
          << "pole " << pole;
    // The open-loop zero, a 0, and the closed-loop poles of gain 3.
    EXPECT_TRUE(pic.cellShows(map.col(-2.0f) - 4, ya - m.cellHeight / 2, '0', m.cellHeight));
    EXPECT_TRUE(pic.markerNear(map.col(-1.0f), ya, '*', m.cellHeight));
    EXPECT_TRUE(pic.markerNear(map.col(-6.0f), ya, '*', m.cellHeight));
    // Eleven grid lines each way, at minimum + k steps.
    for (int k = 0; k <= 10; ++k) {
      EXPECT_TRUE(pic.lit(map.col(-8.5f), map.y(-5.0f + static_cast<float>(k)))) << "row " << k;
      EXPECT_TRUE(pic.lit(map.col(-9.0f + static_cast<float>(k)), map.y(-4.5f))) << "column " << k;
    }
    EXPECT_FALSE(pic.lit(map.col(-8.5f), map.y(-4.5f)));  // inside a grid square
    // Minor ticks, two pixels long, on the axes through the origin: up from
    // the x axis, right of the y axis.
    EXPECT_TRUE(pic.lit(map.col(-5.5f), ya + 1));
    EXPECT_TRUE(pic.lit(map.col(-5.5f), ya + 2));
    EXPECT_FALSE(pic.lit(map.col(-5.5f), ya + 3));
    EXPECT_TRUE(pic.lit(xa + 1, map.y(-2.5f)));
    EXPECT_TRUE(pic.lit(xa + 2, map.y(-2.5f)));
    EXPECT_FALSE(pic.lit(xa + 3, map.y(-2.5f)));
  }
}

TEST(PlotEndToEndTest, ThreeAKeysAfterFivePointsListSixtyFiveGainsAndWriteFourPictures) {
  Folder f;
  Transcript t;
  t.startUp("1", "2", "1", "listing.txt");
  typeProblem(t);
  t.gains("3 1 1", "5").key("A").key("a").key("A").key("q");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  auto run = f.go(t.script(), f.pngArgs());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, t.screen());
  for (const char* p : {"p1.png", "p2.png", "p3.png", "p4.png"}) EXPECT_TRUE(f.has(p)) << p;
  EXPECT_FALSE(f.has("p5.png"));
  const std::string listing = readFile(f.dir.file("listing.txt"));
  std::size_t gains = 0;
  for (std::size_t at = 0; (at = listing.find("  GAIN = ", at)) != std::string::npos; ++at) ++gains;
  EXPECT_EQ(gains, 65u);
  // The gain rule runs on across the continuations: 4, 5, ..., 68.
  EXPECT_NE(listing.find("  GAIN =   .4000000E+01\r\n"), std::string::npos);
  EXPECT_NE(listing.rfind("  GAIN =   .6800000E+02\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("  GAIN =   .6900000E+02"), std::string::npos);
}

Transcript plainRun() {
  Transcript t;
  t.startUp("3", "0", "1");
  typeProblem(t);
  t.gains("3 1 1", "2").key("").rerun({"N"}).save("N").another({"N"}).stop();
  return t;
}

void autoDisplayWithoutAView(const std::vector<std::string>& env) {
  Folder f;
  Transcript t = plainRun();
  auto run = runProgram(RL_PROGRAM, {"--display=auto", "--printer=" + f.dir.file("printer.txt")},
                        t.script(), f.dir.path(), env);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, t.screen());
  EXPECT_TRUE(f.has("rootlocus-1.png"));
  EXPECT_EQ(f.files(), 1u);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
  EXPECT_NE(run.err.find("rootlocus-1.png"), std::string::npos) << run.err;
  Picture pic(f.dir.file("rootlocus-1.png"));
  EXPECT_TRUE(pic.png.ok) << pic.png.error;
}

// With no display server named, and with one named that cannot be reached
// (the window library then probes and, left to itself, complains about
// XDG_RUNTIME_DIR on standard error): the program's own line is all there is.
TEST(PlotEndToEndTest, AutoDisplayWithoutAViewWritesTheDefaultSnapshotAndSaysSo) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "display server named" : "none named");
    autoDisplayWithoutAView(
        named ? std::vector<std::string>{"WAYLAND_DISPLAY=rootlocus-none", "XDG_RUNTIME_DIR="}
              : std::vector<std::string>{});
  }
}

TEST(PlotEndToEndTest, NoDisplayAndNoPngWritesNoFile) {
  Folder f;
  Transcript t = plainRun();
  auto run = f.go(t.script(), {"--display=none", "--printer=" + f.dir.file("printer.txt")});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, t.screen());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(f.files(), 0u);
}

// A manual y scale whose step vanishes against its maximum: ten steps below
// 1e30 is 1e30 again in single precision, so the frame refuses the y range
// and says so on the console with its own words, and the pass goes on.
TEST(PlotEndToEndTest, YRangeThatVanishesIsReportedByTheFrame) {
  Folder f;
  Transcript t;
  t.startUp("1", "0", "1").factoredG({{}, {}, "1", {"0"}, {}}).unityH();
  t.gains("0 0.1 1", "3").outOfRange().manualScale("1e30", "9.9999e29", "1e30");
  t.record(" for iopt =    0").record(" ymin =   .100000E+31").record(" can not equal ");
  t.record(" ymax =   .100000E+31").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  auto run = f.go(t.script(), {"--display=none"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, t.screen());
}

// A single pole at 0: the y extent is 0, so the y scale is asked for.
TEST(PlotEndToEndTest, YExtentBelowTheAutomaticRangeAsksForTheScale) {
  Folder f;
  Transcript t;
  t.startUp("1", "0", "1").factoredG({{}, {}, "1", {"0"}, {}}).unityH();
  t.gains("0 0.1 1", "3").outOfRange().manualScale("10", "0", "5").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  auto run = f.go(t.script(), f.pngArgs());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, t.screen());
  Picture pic(f.dir.file("p1.png"));
  ASSERT_TRUE(pic.png.ok) << pic.png.error;

  // x: high 0.5, low 0, step 0.1; the top is the first sum of steps that
  // reaches 0.99 x 0.5. y: maximum 10 and step (10 - 0) / 5, ten steps down.
  float xTop = 0.0f;
  while (xTop < 0.99f * 0.5f) xTop = xTop + 0.1f;
  const float xMin = xTop - 10.0f * 0.1f;
  const Mapping map(kModes[0], xMin, xTop, -10.0f, 10.0f);
  const int between = (map.col(xMin) + map.col(xMin + 0.1f)) / 2;
  for (int k = 0; k <= 10; ++k)
    EXPECT_TRUE(pic.lit(between, map.y(-10.0f + 2.0f * static_cast<float>(k)))) << "row " << k;
  EXPECT_FALSE(pic.lit(between, map.y(-9.0f)));
  EXPECT_TRUE(pic.cellShows(map.col(0.0f) - 4, map.y(0.0f) - 7, 'X', 14));
}

}  // namespace
}  // namespace rl::testing
