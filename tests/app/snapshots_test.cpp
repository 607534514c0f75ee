/*
 * Checks which files SnapshotObserver writes, what they show and what goes to the error stream.
 * Each beforeKeyWait() call counts one wait, saves the display as a PNG named from the pattern and
 * the count, and turns a failure into a message instead of an exception. The fixture tests call it
 * by hand and look at the files afterwards; the last test hangs the observer on a Dialogue, so
 * that a drawing pass makes the calls. snapshotsFor() decides from the options whether there is an
 * observer at all.
 */
#include "app/snapshots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter/font.h"
#include "support/dialogue_rig.h"
#include "support/ega_screen.h"
#include "support/fakes.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace rl::testing {
namespace {

using app::SnapshotObserver;

TEST(SnapshotPath, EachPercentDBecomesTheWaitNumberAndEveryOtherCharacterStays) {
  struct Case {
    const char* pattern;
    int n;
    const char* path;
  };
  // There is no escape for a percent sign: in "%%d" the first % stays and the "%d" after it is
  // replaced, giving "%2". Matching is case-sensitive.
  const std::vector<Case> cases = {
      {"plot-%d.png", 3, "plot-3.png"},
      {"plot.png", 3, "plot.png"},
      {"%d-%d", 12, "12-12"},
      {"100%.png", 1, "100%.png"},
      {"%%d", 2, "%2"},
      {"%s%n%x%", 1, "%s%n%x%"},
      {"%D%i", 4, "%D%i"},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app::snapshotPath(c.pattern, c.n), c.path) << c.pattern;
}

// Refuses every byte.
struct BrokenOutput : seams::OutputStream {
  void write(std::string_view) override { throw seams::StreamFailure("closed"); }
};

struct Snapshots : ::testing::Test {
  TempDir dir;
  adapter::DisplayAdapter display;
  StringOutput err;
  Snapshots() { display.setMode(adapter::VideoMode{16}); }
  // Returns 0 when the file cannot be decoded, which equals a black pixel; the EXPECT_TRUE is what
  // makes the test fail then. An ASSERT cannot stand here because it returns without a value.
  std::uint8_t redAt(const std::string& path, int x, int y) {
    const DecodedPng png = decodePng(path);
    EXPECT_TRUE(png.ok) << png.error;
    return png.ok ? png.at(x, y)[0] : 0;
  }
};

TEST_F(Snapshots, APatternWithPercentDNumbersEveryWaitOfTheRun) {
  // The first flag picks the picture size: false gives 1280 by 960 in mode 16, true gives 640 by
  // 350, one picture pixel for each screen pixel. The second asks for a message after each picture
  // written.
  SnapshotObserver snap(display, dir.file("pass-%d.png"), false, false, err);
  snap.beforeKeyWait();
  snap.beforeKeyWait();
  const DecodedPng first = decodePng(dir.file("pass-1.png"));
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.width, 1280);
  EXPECT_EQ(first.height, 960);
  EXPECT_TRUE(std::filesystem::exists(dir.file("pass-2.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("pass-3.png")));
  EXPECT_EQ(snap.waits(), 2);
  EXPECT_EQ(err.text, "");
}

TEST_F(Snapshots, APatternWithoutPercentDKeepsOnlyTheLastPicture) {
  SnapshotObserver snap(display, dir.file("plot.png"), true, false, err);
  snap.beforeKeyWait();
  // Black before the pixel is drawn and 0xFF after it: the second wait must have replaced the
  // first picture.
  EXPECT_EQ(redAt(dir.file("plot.png"), 5, 7), 0);
  display.writePixel(5, 7, 15);
  snap.beforeKeyWait();
  const DecodedPng png = decodePng(dir.file("plot.png"));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 350);
  EXPECT_EQ(png.at(5, 7)[0], 0xFF);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(Snapshots, TheDefaultGoesToTheCurrentFolderAndSaysSoOnTheErrorStream) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The default name is relative, so the working folder decides where it lands. That folder
  // belongs to the whole process and is put back for the tests that follow.
  std::filesystem::current_path(dir.path());
  SnapshotObserver snap(display, std::nullopt, false, true, err);
  snap.beforeKeyWait();
  snap.beforeKeyWait();
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(dir.file("rootlocus-1.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("rootlocus-2.png")));
  EXPECT_EQ(err.text,
            "rootlocus: plot written to rootlocus-1.png\n"
            "rootlocus: plot written to rootlocus-2.png\n");
}

TEST_F(Snapshots, APictureThatCannotBeWrittenIsReportedAndTheNextWaitTriesAgain) {
  SnapshotObserver snap(display, dir.file("missing/pass-%d.png"), false, false, err);
  snap.beforeKeyWait();
  snap.beforeKeyWait();
  const std::string prefix = "rootlocus: plot not written to " + dir.file("missing/pass-");
  ASSERT_EQ(err.text.rfind(prefix, 0), 0u) << err.text;
  // The failed first wait still used up its number, so the second message names 2.png; two line
  // ends mean one line for each failure.
  EXPECT_NE(err.text.find(prefix + "2.png: "), std::string::npos) << err.text;
  EXPECT_EQ(std::count(err.text.begin(), err.text.end(), '\n'), 2);
}

TEST_F(Snapshots, ATextScreenOrABrokenErrorStreamDoesNotStopTheRun) {
  display.setMode(adapter::VideoMode::Text80);
  // Two failures meet here: the text screen gives no picture, and the stream refuses the message
  // about it. The second observer has a working stream and shows that a message was due.
  BrokenOutput broken;
  SnapshotObserver snap(display, dir.file("pass.png"), false, true, broken);
  EXPECT_NO_THROW(snap.beforeKeyWait());
  SnapshotObserver told(display, dir.file("pass.png"), false, true, err);
  told.beforeKeyWait();
  EXPECT_EQ(err.text.rfind("rootlocus: plot not written to ", 0), 0u) << err.text;
}

TEST(SnapshotsFor, PngOrAnAutomaticDisplayWithoutALiveViewAskForPictures) {
  struct Case {
    std::optional<std::string> png;
    app::DisplayChoice display;
    bool liveView;
    bool wanted;
  };
  // A pattern asks for pictures whatever the display; without one, only Auto with no live view
  // does.
  const std::vector<Case> cases = {
      {"p-%d.png", app::DisplayChoice::Auto, true, true},
      {"p.png", app::DisplayChoice::None, false, true},
      {"p.png", app::DisplayChoice::Window, true, true},
      {std::nullopt, app::DisplayChoice::Auto, false, true},
      {std::nullopt, app::DisplayChoice::Auto, true, false},
      {std::nullopt, app::DisplayChoice::None, false, false},
      {std::nullopt, app::DisplayChoice::Terminal, false, false},
      {std::nullopt, app::DisplayChoice::Window, false, false},
  };
  adapter::DisplayAdapter display;
  StringOutput err;
  for (const Case& c : cases) {
    app::Options options;
    options.pngPattern = c.png;
    options.display = c.display;
    EXPECT_EQ(app::snapshotsFor(options, c.liveView, display, err) != nullptr, c.wanted)
        << c.png.value_or("-") << " " << static_cast<int>(c.display) << " " << c.liveView;
  }
}

TEST(SnapshotsFor, OnlyTheDefaultPicturesAreAnnounced) {
  TempDir dir;
  adapter::DisplayAdapter display;
  display.setMode(adapter::VideoMode{6});
  StringOutput err;
  app::Options options;
  options.pngPattern = dir.file("p.png");
  app::snapshotsFor(options, false, display, err)->beforeKeyWait();
  EXPECT_TRUE(std::filesystem::exists(dir.file("p.png")));
  EXPECT_EQ(err.text, "");
}

TEST(SnapshotOfAPass, ShowsTheOpenLoopPoleMarkersWhileThePassWaits) {
  TempDir dir;
  DialogueRig rig("");
  SnapshotObserver snap(rig.display, dir.file("plot-%d.png"), true, false, rig.err);
  FakeKeyboard keys;
  keys.push(1, 'A');
  dialogue::Dialogue d({rig.io, rig.plot, keys, rig.speaker, &snap});
  dialogue::RunState& st = DialogueProbe::state(d);
  useEgaPlotArea(st);
  useEgaColours(st);
  problem::OpenLoop report;
  report.num.order = 0;
  report.num.c[0] = 1.0f;
  report.den.order = 2;  // s (s + 4)
  // Coefficients run from the highest power down: 1 s^2 + 4 s, with the constant term left at its
  // initial value.
  report.den.c[0] = 1.0f;
  report.den.c[1] = 4.0f;
  report.roots = problem::rootsOfOpenLoop(report.num, report.den);
  report.extent = {-4.0f, 0.5f, 2.0f};
  ASSERT_EQ(rig.run([&] { d.drawRootLocus(report); }), -1);
  EXPECT_EQ(snap.waits(), 2);
  EXPECT_EQ(rig.err.text, "");
  // Window -9..1 by -5..5 on columns 40..600 and rows 20..340: x scale 56,
  // offset trunc(40 + 9 x 56 + 0.5) = 544; y scale 32, offset 180. The pole
  // at -4 falls on (320, 180); its cell's lower-left corner is (316, 173).
  const DecodedPng png = decodePng(dir.file("plot-1.png"));
  ASSERT_TRUE(png.ok) << png.error;
  const auto glyph = adapter::glyph8x14('X');
  for (int g = 0; g < 14; ++g)
    for (int i = 0; i < 8; ++i) {
      const bool lit = (glyph[static_cast<std::size_t>(g)] & (0x80 >> i)) != 0;
      // Glyph row 0 is the top one while y counts upwards, so rows 0 to 13 go to y 186 down to
      // 173. PNG rows count from the top of 350 lines: 349 - 186 = 163 for glyph row 0.
      const int y = 173 + 13 - g;
      const std::uint8_t* rgb = png.at(316 + i, 349 - y);
      EXPECT_EQ(rgb[0], lit ? 0xFF : 0x00) << i << " " << g;
      EXPECT_EQ(rgb[1], lit ? 0x55 : 0x00) << i << " " << g;
      EXPECT_EQ(rgb[2], lit ? 0xFF : 0x00) << i << " " << g;
    }
}

}  // namespace
}  // namespace rl::testing
