// Renders every glyph of both cell sizes, magnified, to a PNG so the font can
// be looked at: 16 characters a row, a grey grid marking the cell bounds.
//
//   font_sheet OUT.png [SCALE]
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/font.h"

namespace {

constexpr int kPerRow = 16;
constexpr int kGap = 2;  // pixels of grid between cells, before scaling

struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, 255) {}
  void fill(int x0, int y0, int ww, int hh, unsigned char v) {
    for (int y = y0; y < y0 + hh; ++y)
      for (int x = x0; x < x0 + ww; ++x) px[static_cast<std::size_t>(y) * w + x] = v;
  }
};

template <class Glyph>
int drawSet(Canvas& c, int top, int scale, int height, Glyph glyph) {
  const int cellW = 8 * scale, cellH = height * scale, pitchX = cellW + kGap, pitchY = cellH + kGap;
  for (int ch = 32; ch < 127; ++ch) {
    const int i = ch - 32, x0 = kGap + (i % kPerRow) * pitchX, y0 = top + (i / kPerRow) * pitchY;
    c.fill(x0, y0, cellW, cellH, 235);
    auto rows = glyph(static_cast<unsigned char>(ch));
    for (int r = 0; r < height; ++r)
      for (int col = 0; col < 8; ++col)
        if (rows[r] & (0x80 >> col)) c.fill(x0 + col * scale, y0 + r * scale, scale, scale, 0);
  }
  return top + 6 * pitchY;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SCALE]\n", argv[0]);
    return 2;
  }
  const int scale = argc > 2 ? std::atoi(argv[2]) : 4;
  const int width = kGap + kPerRow * (8 * scale + kGap);
  const int height = kGap + 6 * (8 * scale + kGap) + 4 * scale + 6 * (14 * scale + kGap);
  Canvas c(width, height);
  c.fill(0, 0, width, height, 160);
  int y = drawSet(c, kGap, scale, 8, rl::platform::glyph8x8);
  c.fill(0, y, width, 4 * scale, 255);
  drawSet(c, y + 4 * scale, scale, 14, rl::platform::glyph8x14);

  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return 1;
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int r = 0; r < height; ++r) png_write_row(png, &c.px[static_cast<std::size_t>(r) * width]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return 0;
}
