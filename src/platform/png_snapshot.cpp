#include "platform/png_snapshot.h"

#include <png.h>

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

std::string write(const DisplayAdapter& display, const std::string& path,
                  const SnapshotOptions& options) {
  if (!display.graphics()) return "snapshot not written: the display is in text mode";
  const int w = options.nativePixels ? display.width() : options.width;
  const int h = options.nativePixels ? display.height() : options.height;
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    return "snapshot not written: picture size out of range";

  const std::vector<std::uint8_t> indices = stretched(display, w, h);
  std::vector<png_byte> colourMap;
  for (const Rgb& c : display.rgbPalette()) colourMap.insert(colourMap.end(), {c.r, c.g, c.b});

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(display.rgbPalette().size());
  const int ok =
      png_image_write_to_file(&image, path.c_str(), 0, indices.data(), w, colourMap.data());
  std::string error;
  if (!ok) error = std::string("snapshot not written to ") + path + ": " + image.message;
  png_image_free(&image);
  return error;
}

}  // namespace

std::string savePngSnapshot(const DisplayAdapter& display, const std::string& path,
                            const SnapshotOptions& options) noexcept {
  try {
    return write(display, path, options);
  } catch (const std::exception& e) {
    return std::string("snapshot not written: ") + e.what();
  } catch (...) {
    return "snapshot not written";
  }
}

}  // namespace rl::platform
