// Reads a PNG back for the tests: its size, its pixels as RGB, and how the
// file stores them; and writes an RGB picture, for tests that keep reference
// pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rl::testing {

struct DecodedPng {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows from the top
  int bitDepth = 0;               // from the header
  int colourType = 0;
  std::uint32_t paletteEntries = 0;

  const std::uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

// The PNG held in `bytes` (a file's contents, or data a terminal was sent).
inline DecodedPng decodePngBytes(const std::string& bytes) {
  DecodedPng out;
  if (bytes.size() < 33) {
    out.error = "missing or short PNG";
    return out;
  }
  out.bitDepth = static_cast<unsigned char>(bytes[24]);
  out.colourType = static_cast<unsigned char>(bytes[25]);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = image.message;
    return out;
  }
  out.paletteEntries = image.colormap_entries;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  out.ok = true;
  return out;
}

inline DecodedPng decodePng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  DecodedPng out = decodePngBytes(bytes);
  if (bytes.size() < 33) out.error = "missing or short file " + path;
  return out;
}

// Writes `rgb` (3 bytes a pixel, rows from the top) as a PNG; returns what
// went wrong, or an empty string.
inline std::string writeRgbPng(const std::string& path, int width, int height,
                               const std::vector<std::uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  std::string error = ok ? "" : image.message;
  png_image_free(&image);
  return error;
}

}  // namespace rl::testing
