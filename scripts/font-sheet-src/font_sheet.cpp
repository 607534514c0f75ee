// Renders every glyph of both cell sizes, magnified, to a PNG so the font can
// be looked at: 16 characters a row, a grey grid marking the cell bounds,
// then sample lines with the pixels stretched to the shape they have on a 4:3
// screen in the 320x200, 640x200 and 640x350 modes.
//
//   font_sheet OUT.png [SCALE]
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "adapter/font.h"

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
  c.fill(0, top - kGap, kGap + kPerRow * pitchX, 6 * pitchY + kGap, 160);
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

constexpr const char* kSample = "-1.25 0.5 X0* Root locus: gjpqy";

// One line of text with each pixel drawn sx wide and sy tall.
template <class Glyph>
int drawText(Canvas& c, int top, int sx, int sy, int height, Glyph glyph) {
  int x = kGap;
  for (const char* p = kSample; *p; ++p, x += 8 * sx) {
    auto rows = glyph(static_cast<unsigned char>(*p));
    for (int r = 0; r < height; ++r)
      for (int col = 0; col < 8; ++col)
        if (rows[r] & (0x80 >> col)) c.fill(x + col * sx, top + r * sy, sx, sy, 0);
  }
  return top + height * sy + kGap * 4;
}

struct SampleMode {
  int sx, sy, height;  // pixel shape on screen and cell height
};
constexpr SampleMode kModes[] = {{5, 6, 8}, {2, 5, 8}, {3, 4, 14}};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SCALE]\n", argv[0]);
    return 2;
  }
  const int scale = argc > 2 ? std::atoi(argv[2]) : 4;
  const int width = std::max(kGap + kPerRow * (8 * scale + kGap),
                             kGap + 8 * 5 * static_cast<int>(std::strlen(kSample)));
  int sampleHeight = 0;
  for (const SampleMode& m : kModes) sampleHeight += m.height * m.sy + kGap * 4;
  const int height = kGap + 6 * (8 * scale + kGap) + 4 * scale + 6 * (14 * scale + kGap) +
                     4 * scale + sampleHeight;
  Canvas c(width, height);
  int y = drawSet(c, kGap, scale, 8, rl::adapter::glyph8x8);
  y = drawSet(c, y + 4 * scale, scale, 14, rl::adapter::glyph8x14);
  y += 4 * scale;
  for (const SampleMode& m : kModes) {
    y = m.height == 8 ? drawText(c, y, m.sx, m.sy, 8, rl::adapter::glyph8x8)
                      : drawText(c, y, m.sx, m.sy, 14, rl::adapter::glyph8x14);
  }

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
