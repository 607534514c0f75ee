/*
 * Saves pictures of a DisplayAdapter as PNG files, decodes them again and compares size, format
 * and pixels with the adapter or with fixed colours. One group keeps the adapter's own pixels and
 * expects an indexed image; another test uses the default size, which stretches the picture.
 * Failures are expected back as text, with an empty string for success.
 */
#include "platform/png_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_reader.h"

namespace rl::platform {
namespace {

using testing::DecodedPng;
using testing::decodePng;

// Creates the directory on first use; one that already exists is no error.
std::string scratchPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(RL_BINARY_DIR) / "png_snapshot_test";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

bool sameColour(const std::uint8_t* got, Rgb want) {
  return got[0] == want.r && got[1] == want.g && got[2] == want.b;
}

// One mode with the format its file must have. Entries are 2 to the power of bitDepth: 4 bits give
// 16.
struct DepthCase {
  int mode;
  int bitDepth;
  unsigned entries;
};

class NativeSnapshot : public ::testing::TestWithParam<DepthCase> {};

TEST_P(NativeSnapshot, IsIndexedWithTheModesPaletteAndHoldsEveryPixel) {
  DisplayAdapter d;
  d.setMode(GetParam().mode);
  // Writes a sparse pattern whose x + y soon exceeds the number of colours. The check below reads
  // each pixel back from the adapter, so it holds however such values are stored.
  for (int y = 0; y < d.height(); y += 3)
    for (int x = 0; x < d.width(); x += 7) d.writePixel(x, y, x + y);
  const std::string path = scratchPath("native" + std::to_string(GetParam().mode) + ".png");
  ASSERT_EQ(savePngSnapshot(d, path, {.nativePixels = true}), "");
  const DecodedPng png = decodePng(path);
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.colourType, 3);  // palette
  EXPECT_EQ(png.bitDepth, GetParam().bitDepth);
  EXPECT_EQ(png.paletteEntries, GetParam().entries);
  ASSERT_EQ(png.width, d.width());
  ASSERT_EQ(png.height, d.height());
  for (int y = 0; y < d.height(); ++y)
    for (int x = 0; x < d.width(); ++x)
      ASSERT_TRUE(sameColour(png.at(x, y), d.rgbPalette()[d.pixel(x, y)])) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Modes, NativeSnapshot,
                         ::testing::Values(DepthCase{6, 1, 2}, DepthCase{4, 2, 4},
                                           DepthCase{16, 4, 16}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST(Snapshot, StretchesToAFourByThreeScreenOfCrispBlocks) {
  DisplayAdapter d;
  d.setMode(16);
  d.writePixel(0, 0, 15);
  // The last pixel of 640 by 350, so both ends of the scaling are tested.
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
  // 2 columns by 3 rows: 2 * 350 / 960 = 0.73 is still source row 0, while 3 * 350 / 960 = 1.09 is
  // row 1. Blending at the edges would change these exact counts.
  EXPECT_EQ(topLeft, 6);
  // 2 by 2: 957 * 350 / 960 = 348.9 belongs to the row before, 958 gives 349.3.
  EXPECT_EQ(bottomRight, 4);
}

TEST(Snapshot, ShowsTheModeFourBackgroundAndPalette) {
  DisplayAdapter d;
  d.setMode(4);
  // Colour 0 is to appear as blue, and the second call selects the set in which colour 2 is red.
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
  DisplayAdapter d;
  // No graphics mode has been set yet, and the adapter's starting mode must be refused.
  EXPECT_NE(savePngSnapshot(d, scratchPath("text.png")), "");
  d.setMode(16);
  const std::string error = savePngSnapshot(d, "/nonexistent-directory/x.png");
  EXPECT_NE(error.find("/nonexistent-directory/x.png"), std::string::npos) << error;
  EXPECT_NE(savePngSnapshot(d, scratchPath("empty.png"), {.width = 0, .height = 960}), "");
  // 1 << 20 is 1048576 columns, refused even though the height is ordinary.
  EXPECT_NE(savePngSnapshot(d, scratchPath("huge.png"), {.width = 1 << 20, .height = 960}), "");
  // Shrinking far below the adapter's own size is allowed; small alone is no error.
  EXPECT_EQ(savePngSnapshot(d, scratchPath("small.png"), {.width = 3, .height = 2}), "");
}

}  // namespace
}  // namespace rl::platform
