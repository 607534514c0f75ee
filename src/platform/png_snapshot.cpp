/*
 * Turns the display's current graphics screen into a colour-mapped PNG, either in a file or in
 * memory. Both public functions follow the same path: prepare() checks the mode and size,
 * stretches the pixels and describes the picture to libpng, then write() or encode() has libpng
 * produce the output. Failures never leave as exceptions: saving returns a message, empty on
 * success, and encoding returns an empty string.
 */
#include "platform/png_snapshot.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace rl::platform {
namespace {

constexpr int kMaxSide = 16384;

// Nearest-neighbour stretch of the screen's colour indices to w x h.
std::vector<std::uint8_t> stretched(const DisplayAdapter& display, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::vector<int> sourceX(static_cast<std::size_t>(w));
  // The source column is worked out once per output column and reused for each row. Stretching 320
  // columns to 640 maps x = 5 to 5 * 320 / 640 = 2, so each source column appears twice; x < w
  // keeps the result below the display's width.
  for (int x = 0; x < w; ++x)
    sourceX[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<long long>(x) * display.width() / w);
  for (int y = 0; y < h; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * display.height() / h);
    std::uint8_t* row = &out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    for (int x = 0; x < w; ++x) row[x] = display.pixel(sourceX[static_cast<std::size_t>(x)], sy);
  }
  return out;
}

// The snapshot's pixels, colour map and libpng description, ready for
// either way of writing it.
struct PreparedImage {
  // One byte per pixel, row after row without padding, each an index into colourMap. This is why
  // width also serves as the row stride given to libpng.
  std::vector<std::uint8_t> indices;
  std::vector<png_byte> colourMap;
  png_image image;
  int width = 0;
};

// "" when the snapshot can be made, else why not.
std::string prepare(const DisplayAdapter& display, const SnapshotOptions& options,
                    PreparedImage& p) {
  if (!display.graphics()) return "snapshot not written: the display is in text mode";
  const int w = options.nativePixels ? display.width() : options.width;
  const int h = options.nativePixels ? display.height() : options.height;
  // Checked before stretched() runs, as it divides by w and h and allocates w * h bytes.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    return "snapshot not written: picture size out of range";

  p.indices = stretched(display, w, h);
  // Three bytes per colour in palette order, so that pixel value n still selects palette entry n.
  for (const Rgb& c : display.rgbPalette()) p.colourMap.insert(p.colourMap.end(), {c.r, c.g, c.b});
  p.width = w;
  std::memset(&p.image, 0, sizeof p.image);
  p.image.version = PNG_IMAGE_VERSION;
  p.image.width = static_cast<png_uint_32>(w);
  p.image.height = static_cast<png_uint_32>(h);
  p.image.format = PNG_FORMAT_RGB_COLORMAP;
  p.image.colormap_entries = static_cast<png_uint_32>(display.rgbPalette().size());
  return {};
}

std::string write(const DisplayAdapter& display, const std::string& path,
                  const SnapshotOptions& options) {
  PreparedImage p;
  if (std::string refused = prepare(display, options, p); !refused.empty()) return refused;
  const int ok = png_image_write_to_file(&p.image, path.c_str(), 0, p.indices.data(), p.width,
                                         p.colourMap.data());
  std::string error;
  if (!ok) error = std::string("snapshot not written to ") + path + ": " + p.image.message;
  png_image_free(&p.image);
  return error;
}

std::string encode(const DisplayAdapter& display, const SnapshotOptions& options) {
  PreparedImage p;
  // The reason for a refusal is dropped here; the caller just sees an empty result.
  if (!prepare(display, options, p).empty()) return {};
  png_alloc_size_t size = 0;
  std::string bytes;
  // The first call has no buffer and only reports the size needed in size; the second fills a
  // buffer of that size and sets size to the bytes written. If it fails, the cleared string stays
  // empty through the min below.
  if (png_image_write_to_memory(&p.image, nullptr, &size, 0, p.indices.data(), p.width,
                                p.colourMap.data())) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&p.image, bytes.data(), &size, 0, p.indices.data(), p.width,
                                   p.colourMap.data()))
      bytes.clear();
    bytes.resize(std::min<std::size_t>(bytes.size(), size));
  }
  png_image_free(&p.image);
  return bytes;
}

}  // namespace

std::string savePngSnapshot(const DisplayAdapter& display, const std::string& path,
                            const SnapshotOptions& options) noexcept {
  try {
    // An exception such as std::bad_alloc from the pixel buffer must become a message here, since
    // one leaving a noexcept function ends the program.
    return write(display, path, options);
  } catch (const std::exception& e) {
    return std::string("snapshot not written: ") + e.what();
  } catch (...) {
    return "snapshot not written";
  }
}

std::string encodePngSnapshot(const DisplayAdapter& display,
                              const SnapshotOptions& options) noexcept {
  try {
    return encode(display, options);
  } catch (...) {
    return {};
  }
}

}  // namespace rl::platform
