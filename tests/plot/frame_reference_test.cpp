// A whole root-locus frame (axes, grid, open-loop and closed-loop markers),
// drawn the way the plot driver draws it, in each graphics mode, compared
// pixel by pixel with a reference picture checked into reference/.
//
// After a deliberate change of the drawing (or of the font) regenerate the
// references with
//   RL_UPDATE_REFERENCE=1 build/test_plot --gtest_filter='*ReferenceFrame*'
// and look at the pictures before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plot/plot_rig.h"
#include "support/png_reader.h"

namespace rl::testing {
namespace {

// One graphics mode with the layout and colours its picture uses. The rows count upwards, so
// bottomRow is the smaller number: the mode 16 case spans columns 40 to 600 and rows 20 to 340,
// which over ten world units each way gives 56 and 32 pixels per unit.
struct FrameCase {
  std::int16_t code;
  std::int16_t leftColumn, rightColumn, bottomRow, topRow;
  std::int16_t grid, openLoop, locus;
};

// The order of the calls is part of the picture: later ones paint over earlier ones, so the
// markers land on top of the grid and the grid on top of the axes.
void drawFrame(plot::PlotLayer& plot, const FrameCase& f) {
  plot.setScreenMode(plot::ScreenMode{f.code});
  float ymax = 5.0f;
  plot.setUpFrame({.leftColumn = f.leftColumn,
                   .rightColumn = f.rightColumn,
                   .bottomRow = f.bottomRow,
                   .topRow = f.topRow,
                   .xMin = -9.0f,
                   .xMax = 1.0f,
                   .yMin = -5.0f,
                   .yMax = ymax});
  if (f.code == 4) plot.setScreenColours(0, 1);
  plot.drawXAxis(-9.0f, 1.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  plot.drawYAxis(-5.0f, 5.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  // This pen stays in force for both grid loops; with no marker set, only the lines appear.
  plot.setPen(plot::kSolidLine, f.grid, plot::kNoMarker, f.grid);
  std::vector<float> x{-9.0f, 1.0f}, y{-5.0f, -5.0f};
  // Eleven horizontal lines from y = -5 to 5. Steps of 1.0 are exact in float, so the last line
  // falls exactly on the upper frame edge.
  for (int k = 0; k < 11; ++k) {
    plot.plotPoints(plot::Join::WithLines, 2, x, y);
    y[0] += 1.0f;
    y[1] = y[0];
  }
  // Both vectors are refilled because the loop above left y at 6 and x spanning the whole width.
  x = {-9.0f, -9.0f};
  y = {-5.0f, 5.0f};
  for (int k = 0; k < 11; ++k) {
    plot.plotPoints(plot::Join::WithLines, 2, x, y);
    x[0] += 1.0f;
    x[1] = x[0];
  }
  const std::vector<float> poleX{0.0f, -4.0f}, poleY{0.0f, 0.0f};
  plot.setPen(plot::kSolidLine, f.openLoop, 'X', f.openLoop);
  plot.plotPoints(plot::Join::MarkersOnly, 2, poleX, poleY);
  const std::vector<float> zeroX{-6.0f}, zeroY{0.0f};
  plot.setPen(plot::kSolidLine, f.openLoop, '0', f.openLoop);
  plot.plotPoints(plot::Join::MarkersOnly, 1, zeroX, zeroY);
  plot.setPen(plot::kSolidLine, f.locus, '*', f.locus);
  const std::vector<float> locusX{-0.5f, -3.5f, -2.0f, -2.0f, -2.0f, -2.0f, -2.0f, -2.0f};
  const std::vector<float> locusY{0.0f, 0.0f, 1.0f, -1.0f, 2.5f, -2.5f, 4.25f, -4.25f};
  // Each call plots one pair of points, the first being (-0.5, 0) and (-3.5, 0). Both vectors need
  // the same even length, or subspan would reach past the end.
  for (std::size_t i = 0; i < locusX.size(); i += 2)
    plot.plotPoints(plot::Join::MarkersOnly, 2, std::span(locusX).subspan(i, 2),
                    std::span(locusY).subspan(i, 2));
}

// The references are pictures a person looks at: the screen stretched to
// 1280x960 (4:3), each picture pixel showing the screen pixel it falls on.
constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 960;

// Picks the nearest screen pixel without blending. With 350 screen rows and a height of 960,
// picture row 959 maps to 959 * 350 / 960 = 349, the last row, so the index stays inside the
// screen.
std::vector<std::uint8_t> stretchedRgb(const adapter::DisplayAdapter& display, int width,
                                       int height) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    const int row = static_cast<int>(static_cast<long long>(y) * display.height() / height);
    for (int x = 0; x < width; ++x) {
      const int column = static_cast<int>(static_cast<long long>(x) * display.width() / width);
      // Colours are looked up in the palette, so a changed palette shows up as a difference even
      // when the pixel numbers agree.
      const adapter::Rgb c = display.rgbPalette()[display.pixel(column, row)];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return rgb;
}

class ReferenceFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ReferenceFrame, MatchesItsReferencePicture) {
  const FrameCase& f = GetParam();
  PlotRig rig(f.code);
  drawFrame(rig.plot, f);
  EXPECT_TRUE(rig.reporter.records.empty());

  const std::string name = "frame_mode" + std::to_string(f.code) + ".png";
  const std::filesystem::path reference =
      std::filesystem::path(RL_SOURCE_DIR) / "tests/plot/reference" / name;
  const char* update = std::getenv("RL_UPDATE_REFERENCE");
  // Only the exact value 1 rewrites the reference. The test then counts as skipped, since nothing
  // was compared.
  if (update && std::string(update) == "1") {
    ASSERT_EQ(writeRgbPng(reference.string(), kPictureWidth, kPictureHeight,
                          stretchedRgb(rig.display, kPictureWidth, kPictureHeight)),
              "");
    GTEST_SKIP() << "reference written: " << reference;
  }

  const DecodedPng want = decodePng(reference.string());
  ASSERT_TRUE(want.ok) << want.error;
  // The screen is stretched to the size of the stored picture, not to the constants above. The
  // size check that follows keeps the indexing below in bounds.
  const std::vector<std::uint8_t> got = stretchedRgb(rig.display, want.width, want.height);
  ASSERT_EQ(got.size(), want.rgb.size());
  // Differences are counted per pixel, with no tolerance, and reported as one failure instead of
  // one for each pixel.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < got.size(); i += 3)
    if (got[i] != want.rgb[i] || got[i + 1] != want.rgb[i + 1] || got[i + 2] != want.rgb[i + 2])
      ++differing;
  EXPECT_EQ(differing, 0u) << "picture pixels differ from " << reference;
}

// The mode code alone forms both the test name and the reference's file name, so two cases with
// the same code would clash.
INSTANTIATE_TEST_SUITE_P(Modes, ReferenceFrame,
                         ::testing::Values(FrameCase{16, 40, 600, 20, 340, 7, 13, 14},
                                           FrameCase{6, 40, 600, 10, 190, 1, 1, 1},
                                           FrameCase{4, 10, 310, 10, 190, 3, 2, 1}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

}  // namespace
}  // namespace rl::testing
