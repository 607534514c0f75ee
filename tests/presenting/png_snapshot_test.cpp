/*
 * These tests draw on an emulated display, save it with savePngSnapshot and decode the file to
 * compare it with the display. An empty string from the save means success, and any other text is
 * the reason for failure. The first tests check palette, depth, scaling and colours. The later
 * ones check what happens to the target: a failed save must leave it as it was, a successful one
 * replaces it whole, and neither may leave another file in the folder.
 */
#include "presenting/png_snapshot.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_size_cap.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/non_regular_targets.h"

namespace rl::host {
namespace {

using testing::DecodedPng;
using testing::decodePng;
using testing::FileSizeCap;

std::string scratchPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(RL_BINARY_DIR) / "png_snapshot_test";
  // An existing folder is not an error here, so repeated runs reuse it and save over their earlier
  // pictures.
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Compares the first three bytes at got, in the order red, green, blue.
bool sameColour(const std::uint8_t* got, adapter::Rgb want) {
  return got[0] == want.r && got[1] == want.g && got[2] == want.b;
}

// The palette has 2 to the power bitDepth entries: 1 bit gives 2, 2 bits give 4 and 4 bits give
// 16.
struct DepthCase {
  int mode;
  int bitDepth;
  unsigned entries;
};

class NativeSnapshot : public ::testing::TestWithParam<DepthCase> {};

TEST_P(NativeSnapshot, IsIndexedWithTheModesPaletteAndHoldsEveryPixel) {
  adapter::DisplayAdapter d;
  d.setMode(adapter::VideoMode{GetParam().mode});
  // The sum x + y runs well past the mode's colour range. The comparison below reads the stored
  // pixel back from the display, so it does not depend on how writePixel reduces the value.
  for (int y = 0; y < d.height(); y += 3)
    for (int x = 0; x < d.width(); x += 7) d.writePixel(x, y, x + y);
  // The mode number in the name keeps the parameterised cases from overwriting each other's
  // picture.
  const std::string path = scratchPath("native" + std::to_string(GetParam().mode) + ".png");
  ASSERT_EQ(savePngSnapshot(d, path, {.nativePixels = true}), "");
  const DecodedPng png = decodePng(path);
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.colourType, 3);  // palette
  EXPECT_EQ(png.bitDepth, GetParam().bitDepth);
  EXPECT_EQ(png.paletteEntries, GetParam().entries);
  ASSERT_EQ(png.width, d.width());
  ASSERT_EQ(png.height, d.height());
  // ASSERT stops at the first wrong pixel; in mode 16 a wrong palette could otherwise report up to
  // 640 * 350 = 224000 failures.
  for (int y = 0; y < d.height(); ++y)
    for (int x = 0; x < d.width(); ++x)
      ASSERT_TRUE(sameColour(png.at(x, y), d.rgbPalette()[d.pixel(x, y)])) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Modes, NativeSnapshot,
                         ::testing::Values(DepthCase{6, 1, 2}, DepthCase{4, 2, 4},
                                           DepthCase{16, 4, 16}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// Output row y shows display row floor(y * 350 / 960): 2 gives 0 and 3 gives 1, while 957 gives
// 348 and 958 gives 349.
TEST(Snapshot, StretchesToAFourByThreeScreenOfCrispBlocks) {
  adapter::DisplayAdapter d;
  d.setMode(adapter::VideoMode{16});
  d.writePixel(0, 0, 15);
  d.writePixel(639, 349, 14);
  const std::string path = scratchPath("stretched.png");
  ASSERT_EQ(savePngSnapshot(d, path), "");
  const DecodedPng png = decodePng(path);
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.width, 1280);
  ASSERT_EQ(png.height, 960);
  // 2 columns by 960 / 350 = 2.74 rows a pixel: the top-left pixel covers
  // rows 0 to 2, the bottom-right one rows 958 and 959.
  int topLeft = 0;
  int bottomRight = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      if (sameColour(png.at(x, y), {0xFF, 0xFF, 0xFF})) {
        ++topLeft;
        EXPECT_TRUE(x < 2 && y < 3) << x << "," << y;
      }
      if (sameColour(png.at(x, y), {0xFF, 0xFF, 0x55})) {
        ++bottomRight;
        EXPECT_TRUE(x >= 1278 && y >= 958) << x << "," << y;
      }
    }
  // The checks in the loop only show that no matching pixel lies outside its block. The counts
  // show that the blocks are full: 2 by 3 pixels, and 2 by 2.
  EXPECT_EQ(topLeft, 6);
  EXPECT_EQ(bottomRight, 4);
}

TEST(Snapshot, ShowsTheModeFourBackgroundAndPalette) {
  adapter::DisplayAdapter d;
  d.setMode(adapter::VideoMode{4});
  // The first call sets the background to colour 1, blue, which pixels of value 0 show. The second
  // selects palette 0, in which value 2 is red.
  d.setPalette(0, 1);
  d.setPalette(1, 0);
  d.writePixel(1, 0, 2);
  const std::string path = scratchPath("mode4.png");
  ASSERT_EQ(savePngSnapshot(d, path, {.nativePixels = true}), "");
  const DecodedPng png = decodePng(path);
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_TRUE(sameColour(png.at(0, 0), {0, 0, 0xAA}));
  EXPECT_TRUE(sameColour(png.at(1, 0), {0xAA, 0, 0}));
}

TEST(Snapshot, ReportsWhatItCouldNotWriteWithoutThrowing) {
  adapter::DisplayAdapter d;
  // No graphics mode has been set yet, so there is no picture to save.
  EXPECT_NE(savePngSnapshot(d, scratchPath("text.png")), "");
  d.setMode(adapter::VideoMode{16});
  // The reason alone: the caller's report names the file, once.
  EXPECT_EQ(savePngSnapshot(d, "/nonexistent-directory/x.png"), "No such file or directory");
  EXPECT_NE(savePngSnapshot(d, scratchPath("empty.png"), {.width = 0, .height = 960}), "");
  // A width of 1048576 must be refused, while the 3 by 2 picture below, far smaller than the
  // display, is accepted.
  EXPECT_NE(savePngSnapshot(d, scratchPath("huge.png"), {.width = 1 << 20, .height = 960}), "");
  EXPECT_EQ(savePngSnapshot(d, scratchPath("small.png"), {.width = 3, .height = 2}), "");
}

namespace fs = std::filesystem;

// Everything in the folder but the entries named.
std::vector<std::string> othersIn(const std::string& dir, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  // The iterator leaves out the . and .. entries, so an empty result means the folder holds
  // nothing but the known names. Its order is unspecified, which does not matter when comparing
  // with an empty list.
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

// What is at the target and not a regular file is refused and left as it
// was, and no temporary file stays behind.
TEST(Snapshot, LeavesAnythingButARegularFileAlone) {
  adapter::DisplayAdapter d;
  d.setMode(adapter::VideoMode{16});
  for (const testing::NonRegularTarget& c :
       {testing::kFullDiskDevice, testing::kFolder, testing::kNamedPipe, testing::kLinkToNothing}) {
    // A new folder for each case keeps one target from affecting the next and lets the leftover
    // check name a single file.
    testing::TempDir dir;
    const std::string target = dir.file("plot.png");
    // When madeAt returns false there is no such target to test, and the case is skipped.
    if (!testing::madeAt(c, target)) continue;
    const std::string error = savePngSnapshot(d, target);
    EXPECT_NE(error, "") << c.name;
    EXPECT_TRUE(c.intact(target)) << c.name;
    EXPECT_EQ(othersIn(dir.path(), {"plot.png"}), std::vector<std::string>{}) << c.name;
  }
}

TEST(Snapshot, FailedWriteKeepsTheOldPictureAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  const std::string target = dir.file("plot.png");
  const std::string old(100, 'p');
  testing::writeFile(target, old);
  adapter::DisplayAdapter d;
  d.setMode(adapter::VideoMode{16});
  std::string error;
  {
    // The inner block ends the cap's lifetime before the checks run; error is declared outside so
    // that it outlives the block.
    FileSizeCap cap(512);  // far below any 1280x960 picture
    error = savePngSnapshot(d, target);
  }
  EXPECT_NE(error, "");
  EXPECT_EQ(testing::readFile(target), old);
  EXPECT_EQ(othersIn(dir.path(), {"plot.png"}), std::vector<std::string>{});
}

TEST(Snapshot, ReplacesAnOldPictureWholeAndWritesThroughALink) {
  testing::TempDir dir;
  testing::writeFile(dir.file("real.png"), "old");
  // A relative link target is resolved from the link's own folder, so this points to the real.png
  // beside it.
  fs::create_symlink("real.png", dir.file("link.png"));
  adapter::DisplayAdapter d;
  d.setMode(adapter::VideoMode{16});
  ASSERT_EQ(savePngSnapshot(d, dir.file("link.png"), {.nativePixels = true}), "");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.png")));
  DecodedPng png = decodePng(dir.file("real.png"));
  EXPECT_EQ(png.width, 640);
  struct stat st {};
  ASSERT_EQ(stat(dir.file("real.png").c_str(), &st), 0);
  // umask can only be read by setting it, so it is set to 0 and put back at once. It belongs to
  // the whole process.
  const mode_t mask = umask(0);
  umask(mask);
  // With a mask of 022 this expects 0644. A picture left with the 0600 of a typical temporary file
  // would fail.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  EXPECT_EQ(othersIn(dir.path(), {"real.png", "link.png"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace rl::host
