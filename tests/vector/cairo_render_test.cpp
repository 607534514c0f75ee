// Pictures drawn through cairo: the PDF holds its text as text, the PNG and
// the raster show the items where the picture puts them.
#include "vector/cairo_render.h"

#include <gtest/gtest.h>

namespace rl::vector {
namespace {

// Draws small pictures through cairo and reads the results back as bytes. A Picture is filled with
// items and handed to rasterOf, pdfDocument or pngImage; the raster is checked pixel by pixel, the
// two documents by their signatures and a marker in the PDF. The raster is read as rows of three
// bytes per pixel without padding, so in a raster 100 wide pixel (5, 5) starts at byte (5 * 100 +
// 5) * 3 = 1515. No bounds are checked here, so a test asserts the raster's size before it looks
// at a pixel.
const std::uint8_t* pixel(const Raster& r, int x, int y) {
  return &r.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + x) * 3];
}

TEST(CairoRender, DrawsTheBackgroundAndEveryItemWhereThePicturePutsIt) {
  Picture p;
  p.width = 100;
  p.height = 60;
  p.background = {255, 255, 255};
  p.items.emplace_back(std::in_place_type<Path>,
                       Path{{{10, 10.5}, {90, 10.5}}, {255, 0, 0}, 1.0, 0.0});
  p.items.emplace_back(std::in_place_type<Mark>, Mark{{50, 40}, Shape::Dot, 6.0, {0, 0, 255}, 1.0});
  const Raster r = rasterOf(p);
  ASSERT_EQ(r.width, 100);
  ASSERT_EQ(r.height, 60);
  EXPECT_EQ(pixel(r, 5, 5)[0], 255);
  EXPECT_EQ(pixel(r, 50, 10)[0], 255);
  // White has red 255 too; only the missing green shows that the line was drawn.
  EXPECT_EQ(pixel(r, 50, 10)[1], 0);
  EXPECT_EQ(pixel(r, 50, 40)[2], 255);
  EXPECT_EQ(pixel(r, 50, 40)[0], 0);
}

TEST(CairoRender, MakesAPdfWithItsTextAndAPng) {
  Picture p;
  p.width = 200;
  p.height = 100;
  p.title = "a plot";
  p.items.emplace_back(std::in_place_type<Text>,
                       Text{{20, 50}, "Real axis", 12.0, {0, 0, 0}, Anchor::Start, false});
  const std::string pdf = pdfDocument(p);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("ToUnicode"), std::string::npos) << "the font maps its glyphs to text";
  const std::string png = pngImage(p);
  ASSERT_GT(png.size(), 8u);
  // The first byte of a PNG signature is not a letter, so the name is looked for from the second.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(CairoRender, RefusesAPictureOfNoSizeOrTooLarge) {
  for (double side : {0.0, -5.0, 1e9}) {
    Picture p;
    p.width = side;
    EXPECT_EQ(pdfDocument(p), "") << side;
    EXPECT_EQ(pngImage(p), "") << side;
    EXPECT_EQ(rasterOf(p).width, 0) << side;
  }
}

}  // namespace
}  // namespace rl::vector
