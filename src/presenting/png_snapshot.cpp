#include "presenting/png_snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace rl::host {
namespace {

constexpr int kMaxSide = 16384;

// Nearest-neighbour stretch of the screen's colour indices to w x h.
std::vector<std::uint8_t> stretched(const adapter::DisplayAdapter& display, int w, int h) {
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

struct Picture {
  int width;
  int height;
  const std::uint8_t* indices;
  const png_byte* colourMap;
  png_uint_32 colours;
};

std::string reason(int error) {
  return std::strerror(error);
}

// The file the picture goes to: `path` itself, or for a symbolic link the
// regular file it names. Anything else there (a device, a pipe, a folder,
// a link to nothing) is refused and left alone.
std::string pictureTarget(const std::string& path, std::string& target) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return reason(errno);
    target = path;
    return "";
  }
  std::string named = path;
  if (S_ISLNK(st.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return reason(errno);
    named = resolved;
    std::free(resolved);
    if (::stat(named.c_str(), &st) != 0) return reason(errno);
  }
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  target = named;
  return "";
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Pictures get the permissions of any new file (0666 less the umask), not
// the owner-only ones of a temporary file.
void giveOrdinaryPermissions(int fd) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  (void)::fchmod(fd, 0666 & ~mask);
}

png_image described(const Picture& p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = p.colours;
  return image;
}

// Encodes the picture into the open temporary file; "" or what failed.
std::string encode(FILE* file, const Picture& p) {
  png_image image = described(p);
  errno = 0;
  const int ok = png_image_write_to_stdio(&image, file, 0, p.indices, p.width, p.colourMap);
  std::string error;
  if (!ok) error = errno != 0 ? reason(errno) : std::string(image.message);
  png_image_free(&image);
  if (error.empty() && std::fflush(file) != 0) error = reason(errno);
  return error;
}

// Writes a temporary file in the target's folder and renames it over the
// target only once it is complete, so a failure (a full disk) leaves the
// old picture as it was; the only file ever removed is that temporary one.
std::string writeInPlaceOf(const std::string& target, const Picture& picture) {
  std::string temporary = folderOf(target) + "/.rootlocus-picture-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return reason(errno);
  giveOrdinaryPermissions(fd);
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return reason(error);
  }
  std::string error = encode(file, picture);
  if (std::fclose(file) != 0 && error.empty()) error = reason(errno);
  if (error.empty() && std::rename(temporary.c_str(), target.c_str()) != 0) error = reason(errno);
  if (!error.empty()) ::unlink(temporary.c_str());
  return error;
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
  if (!display.graphics()) return "snapshot not written: the display is in text mode";
  s.width = options.nativePixels ? display.width() : options.width;
  s.height = options.nativePixels ? display.height() : options.height;
  if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide)
    return "snapshot not written: picture size out of range";
  s.indices = stretched(display, s.width, s.height);
  for (const adapter::Rgb& c : display.rgbPalette())
    s.colourMap.insert(s.colourMap.end(), {c.r, c.g, c.b});
  return "";
}

std::string write(const adapter::DisplayAdapter& display, const std::string& path,
                  const SnapshotOptions& options) {
  Snapshot snapshot;
  if (std::string refused = take(display, options, snapshot); !refused.empty()) return refused;
  std::string target;
  std::string fault = pictureTarget(path, target);
  if (fault.empty()) fault = writeInPlaceOf(target, snapshot.picture());
  if (!fault.empty()) return std::string("snapshot not written to ") + path + ": " + fault;
  return "";
}

// The PNG file's bytes; "" when it cannot be made.
std::string inMemory(const adapter::DisplayAdapter& display, const SnapshotOptions& options) {
  Snapshot snapshot;
  if (!take(display, options, snapshot).empty()) return {};
  const Picture picture = snapshot.picture();
  png_image image = described(picture);
  png_alloc_size_t size = 0;
  std::string bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.indices, picture.width,
                                picture.colourMap)) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.indices, picture.width,
                                   picture.colourMap))
      bytes.clear();
    bytes.resize(std::min<std::size_t>(bytes.size(), size));
  }
  png_image_free(&image);
  return bytes;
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
