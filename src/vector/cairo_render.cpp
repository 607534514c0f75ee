/*
 * Turns a Picture into PDF bytes, PNG bytes or RGB pixels in memory. The three entry points share
 * one path: they check the size, make sure cairo is loaded, arm the release of the font caches,
 * then create a surface and hand it to drawOn(), which replays the items in order. Cairo objects
 * keep the first error they meet, so status is checked after the drawing and not after each call.
 * Failures and exceptions end as an empty result.
 */
#include "vector/cairo_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "vector/cairo_library.h"

namespace rl::vector {
namespace {

// The largest side cairo is asked to draw: its image surfaces stop at 32767.
constexpr double kLargestSide = 16384.0;

// Written as conditions to be met, so a NaN side fails as well. The limits also keep the later
// conversion of the sides to int in range.
bool drawable(const Picture& p) {
  return p.width >= 1.0 && p.height >= 1.0 && p.width <= kLargestSide && p.height <= kLargestSide;
}

void setColour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// The early return protects points[0]. A single point gives a lone move_to, for which cairo
// strokes nothing.
void path(cairo_t* cr, const Path& p) {
  if (p.points.empty()) return;
  cairo_new_path(cr);
  cairo_move_to(cr, p.points[0].x, p.points[0].y);
  for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
  setColour(cr, p.colour);
  cairo_set_line_width(cr, p.width);
  cairo_set_line_cap(cr, p.squareEnds ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A dash of 6 with gap 0 gives {6, 6}; with gap 2, {6, 2}.
  const double dashes[2] = {p.dash, p.gap > 0.0 ? p.gap : p.dash};
  if (p.dash > 0.0) cairo_set_dash(cr, dashes, 2, 0.0);
  cairo_stroke(cr);
  // The dash pattern belongs to the context, so without this reset later marks and box outlines
  // would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0.0);
}

void mark(cairo_t* cr, const Mark& m) {
  const double h = m.size / 2.0;
  // Clears the current point as well; cairo_arc would otherwise join it to the arc's start with a
  // line.
  cairo_new_path(cr);
  setColour(cr, m.colour);
  cairo_set_line_width(cr, m.width);
  switch (m.shape) {
    case Shape::Circle:
      // The stroke straddles the radius: size 8 and width 1 measure 9 across.
      cairo_arc(cr, m.at.x, m.at.y, h, 0.0, 2.0 * M_PI);
      cairo_stroke(cr);
      return;
    case Shape::Dot:
      cairo_arc(cr, m.at.x, m.at.y, h, 0.0, 2.0 * M_PI);
      cairo_fill(cr);
      return;
    case Shape::Cross:
      cairo_move_to(cr, m.at.x - h, m.at.y - h);
      cairo_line_to(cr, m.at.x + h, m.at.y + h);
      cairo_move_to(cr, m.at.x - h, m.at.y + h);
      cairo_line_to(cr, m.at.x + h, m.at.y - h);
      break;
    case Shape::Plus:
      cairo_move_to(cr, m.at.x - h, m.at.y);
      cairo_line_to(cr, m.at.x + h, m.at.y);
      cairo_move_to(cr, m.at.x, m.at.y - h);
      cairo_line_to(cr, m.at.x, m.at.y + h);
      break;
  }
  cairo_stroke(cr);
}

void text(cairo_t* cr, const Text& t) {
  std::string shown = t.text;
  // cairo takes UTF-8: a byte above 127 becomes '?', as in the SVG.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) > 0x7E || static_cast<unsigned char>(c) < 0x20) c = '?';
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t extents;
  // Measured with the font and size just set, before any stretch or turn: an advance of 60 shifts
  // middle-anchored text by 30 and end-anchored text by 60.
  cairo_text_extents(cr, shown.c_str(), &extents);
  double shift = 0.0;
  if (t.anchor == Anchor::Middle) shift = extents.x_advance / 2.0;
  if (t.anchor == Anchor::End) shift = extents.x_advance;
  cairo_save(cr);
  // cairo applies the latest transformation to the coordinates first: letters are stretched about
  // the baseline, then turned, then placed. The shift therefore runs along the reading direction
  // for upright text too.
  cairo_translate(cr, t.at.x, t.at.y);
  if (t.upright) cairo_rotate(cr, -M_PI / 2.0);
  if (t.tallness > 0.0 && t.tallness != 1.0) cairo_scale(cr, 1.0, t.tallness);
  cairo_move_to(cr, -shift, 0.0);
  setColour(cr, t.colour);
  cairo_show_text(cr, shown.c_str());
  // Drops the current point that show_text leaves behind; the path is not part of what
  // cairo_restore brings back.
  cairo_new_path(cr);
  cairo_restore(cr);
}

void box(cairo_t* cr, const Box& b) {
  cairo_new_path(cr);
  cairo_rectangle(cr, b.corner.x, b.corner.y, b.width, b.height);
  setColour(cr, b.fill);
  if (!b.outlined) {
    cairo_fill(cr);
    return;
  }
  // Keeps the rectangle for the stroke, which cairo_fill would have cleared. The outline is
  // centred on the edge, half a unit outside.
  cairo_fill_preserve(cr);
  setColour(cr, b.outline);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void draw(cairo_t* cr, const Picture& picture) {
  setColour(cr, picture.background);
  cairo_paint(cr);
  // At most one branch matches an item; a type added to Item needs its own line here, or it is
  // skipped silently.
  for (const Item& item : picture.items) {
    if (const auto* p = std::get_if<Path>(&item)) path(cr, *p);
    if (const auto* m = std::get_if<Mark>(&item)) mark(cr, *m);
    if (const auto* t = std::get_if<Text>(&item)) text(cr, *t);
    if (const auto* b = std::get_if<Box>(&item)) box(cr, *b);
  }
}

// cairo calls this from C code, which an exception must not cross, so a failed allocation is
// reported as a write error.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

struct SurfaceEnd {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceEnd>;

// Draws the picture on the surface and finishes it; false when cairo failed.
bool drawOn(cairo_surface_t* surface, const Picture& picture, double scale = 1.0) {
  // On failure cairo_create returns a context in an error state, not null, so the calls below need
  // no check of their own.
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  draw(cr, picture);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Completes pending drawing, so that the pixels can be read directly afterwards.
  cairo_surface_flush(surface);
  return ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

// Sides are rounded up, so a width of 100.2 gives 101 pixels and nothing is cut off.
Surface imageOf(const Picture& picture) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                             static_cast<int>(std::ceil(picture.width)),
                                             static_cast<int>(std::ceil(picture.height))));
  if (!drawOn(surface.get(), picture)) return nullptr;
  return surface;
}

std::string pdfOf(const Picture& picture) {
  // Declared before the surface, so it is destroyed after it: cairo may still write through
  // `append` while the surface goes.
  std::string bytes;
  Surface surface(cairo_pdf_surface_create_for_stream(
      append, &bytes, kPdfPointsPerUnit * picture.width, kPdfPointsPerUnit * picture.height));
  if (!picture.title.empty())
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, picture.title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "rootlocus");
  if (!drawOn(surface.get(), picture, kPdfPointsPerUnit)) return {};
  // Writes out the rest of the document. Until then `bytes` is incomplete, and a failed write may
  // show only in the status that follows.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  return bytes;
}

std::string pngOf(const Picture& picture) {
  Surface surface = imageOf(picture);
  if (!surface) return {};
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface.get(), append, &bytes) != CAIRO_STATUS_SUCCESS)
    return {};
  return bytes;
}

// cairo and fontconfig keep the fonts they found for the life of the
// process; a picture is drawn a few times a run, so they are let go after
// each one, which leaves nothing for a leak checker to find at exit.
struct FontCachesReleased {
  FontCachesReleased() = default;
  FontCachesReleased(const FontCachesReleased&) = delete;
  FontCachesReleased& operator=(const FontCachesReleased&) = delete;
  // cairo is reset first, since its cached fonts refer to fontconfig's data. The surfaces must be
  // gone by now.
  ~FontCachesReleased() {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

}  // namespace

std::string cairoMissing() noexcept {
  try {
    std::string error;
    loadCairo(error);
    return error;
  } catch (...) {
    return "cannot load cairo";
  }
}

std::string pdfDocument(const Picture& picture) noexcept {
  if (!drawable(picture) || !cairoMissing().empty()) return {};
  // Made only after the load has succeeded, because its destructor calls forwarders; the surface
  // lives inside pdfOf() and so ends before it.
  const FontCachesReleased released;
  try {
    return pdfOf(picture);
  } catch (...) {
    return {};
  }
}

std::string pngImage(const Picture& picture) noexcept {
  if (!drawable(picture) || !cairoMissing().empty()) return {};
  const FontCachesReleased released;
  try {
    return pngOf(picture);
  } catch (...) {
    return {};
  }
}

Raster rasterOf(const Picture& picture) noexcept {
  Raster r;
  if (!drawable(picture) || !cairoMissing().empty()) return r;
  const FontCachesReleased released;
  try {
    Surface surface = imageOf(picture);
    if (!surface) return r;
    r.width = cairo_image_surface_get_width(surface.get());
    r.height = cairo_image_surface_get_height(surface.get());
    // Bytes from one row to the next, which can exceed 4 * width, so rows are found with it.
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    r.rgb.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 3);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        std::uint32_t px;
        // Each pixel is a 32-bit word in native byte order with red in bits 16 to 23, so the
        // shifts hold on any machine: 0x336699 gives 0x33, 0x66, 0x99.
        std::memcpy(&px, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
        std::uint8_t* out = &r.rgb[(static_cast<std::size_t>(y) * r.width + x) * 3];
        out[0] = static_cast<std::uint8_t>(px >> 16);
        out[1] = static_cast<std::uint8_t>(px >> 8);
        out[2] = static_cast<std::uint8_t>(px);
      }
  } catch (...) {
    return {};
  }
  return r;
}

}  // namespace rl::vector
