/*
 * Turns the emulated display's picture, or a plain block of RGB colours, into PNG bytes through
 * libpng's simplified write interface. For the display, take checks the request and fills a
 * Snapshot with scaled colour indices and the palette, encoded turns that into bytes, and the
 * result is either returned or handed to writePictureFile. The RGB route skips the Snapshot and
 * encodes its colours directly. The encoding functions report failure as an empty string, while
 * saving returns a message. The public functions catch exceptions themselves, as they are
 * noexcept.
 */
#include "presenting/png_snapshot.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "os/picture_file.h"

namespace rl::host {
namespace {

// Bounds both routes: at the limit the indices take 268,435,456 bytes and RGB samples 805,306,368,
// which still fit in 32 bits.
constexpr int kMaxSide = 16384;

// Nearest-neighbour stretch of the screen's colour indices to w x h.
std::vector<std::uint8_t> stretched(const adapter::DisplayAdapter& display, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::vector<int> sourceX(static_cast<std::size_t>(w));
  // The column map is worked out once and reused for each row. Division rounds down, so 320
  // columns stretched to 480 take sources 0, 0, 1, 2 for x = 0 to 3, and x = 479 gives 319: the
  // source stays below the display's width because x stays below w.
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

// Borrows its pointers from a Snapshot, which must outlive it and stay unchanged while it is in
// use.
struct Picture {
  int width;
  int height;
  const std::uint8_t* indices;
  const png_byte* colourMap;
  png_uint_32 colours;
};

png_image described(const Picture& p) {
  png_image image;
  // libpng expects the structure zeroed, with its version set, before the first call on it.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  // With this format the pixel buffer holds one index byte per pixel, and the colour map three
  // bytes per entry in the order red, green, blue.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = p.colours;
  return image;
}

// The snapshot's colour indices and colour map, kept while it is encoded.
struct Snapshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<png_byte> colourMap;
  Picture picture() const {
    return {width, height, indices.data(), colourMap.data(),
            static_cast<png_uint_32>(colourMap.size() / 3)};
  }
};

// "" when the snapshot is made, else why it cannot be.
std::string take(const adapter::DisplayAdapter& display, const SnapshotOptions& options,
                 Snapshot& s) {
  if (!display.graphics()) return "the display is in text mode";
  s.width = options.nativePixels ? display.width() : options.width;
  s.height = options.nativePixels ? display.height() : options.height;
  // Has to come before stretched, which divides by both sides and takes the address of a row's
  // first pixel.
  if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide)
    return "picture size out of range";
  s.indices = stretched(display, s.width, s.height);
  for (const adapter::Rgb& c : display.rgbPalette())
    s.colourMap.insert(s.colourMap.end(), {c.r, c.g, c.b});
  return "";
}

// The PNG file's bytes; "" when they cannot be made.
std::string encoded(const Snapshot& snapshot) {
  const Picture picture = snapshot.picture();
  png_image image = described(picture);
  png_alloc_size_t size = 0;
  std::string bytes;
  // The first call has no buffer and only finds the size needed; the second writes into a buffer
  // of that size. The row stride is the width, as each pixel is a single index.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.indices, picture.width,
                                picture.colourMap)) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.indices, picture.width,
                                   picture.colourMap))
      bytes.clear();
    // The second call sets size to the bytes really written, so any surplus is cut off. Taking the
    // smaller value keeps a string cleared after a failure empty.
    bytes.resize(std::min<std::size_t>(bytes.size(), size));
  }
  png_image_free(&image);
  return bytes;
}

std::string write(const adapter::DisplayAdapter& display, const std::string& path,
                  const SnapshotOptions& options) {
  Snapshot snapshot;
  if (std::string refused = take(display, options, snapshot); !refused.empty()) return refused;
  // Encoding finishes before the path is used, so a picture that cannot be encoded never reaches
  // writePictureFile.
  const std::string bytes = encoded(snapshot);
  std::string fault = bytes.empty() ? "the picture could not be encoded" : "";
  if (fault.empty()) fault = writePictureFile(path, bytes);
  return fault;
}

// The PNG file's bytes; "" when it cannot be made.
std::string inMemory(const adapter::DisplayAdapter& display, const SnapshotOptions& options) {
  Snapshot snapshot;
  // The reason for a refusal is dropped here, as the caller only gets bytes or nothing.
  if (!take(display, options, snapshot).empty()) return {};
  return encoded(snapshot);
}

}  // namespace

std::string encodePngSnapshot(const adapter::DisplayAdapter& display,
                              const SnapshotOptions& options) noexcept {
  try {
    return inMemory(display, options);
  } catch (...) {
    return {};
  }
}

std::string savePngSnapshot(const adapter::DisplayAdapter& display, const std::string& path,
                            const SnapshotOptions& options) noexcept {
  try {
    return write(display, path, options);
  } catch (const std::exception& e) {
    return std::string("snapshot not written: ") + e.what();
  } catch (...) {
    return "snapshot not written";
  }
}

// The colours are read row by row from the top left. A span longer than width x height is accepted
// and the surplus is not drawn; a shorter one gives "".
std::string encodePngRgb(int width, int height, std::span<const adapter::Rgb> rgb) noexcept {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return {};
  try {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rgb.size() * 3);
    for (const adapter::Rgb& c : rgb) bytes.insert(bytes.end(), {c.r, c.g, c.b});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    std::string out;
    // Stride 0 lets libpng take the rows as tightly packed, width x 3 bytes each, and the colour
    // map is null because this format has none.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr)) {
      out.resize(size);
      if (!png_image_write_to_memory(&image, out.data(), &size, 0, bytes.data(), 0, nullptr))
        out.clear();
      out.resize(std::min<std::size_t>(out.size(), size));
    }
    png_image_free(&image);
    return out;
  } catch (...) {
    return {};
  }
}

}  // namespace rl::host
