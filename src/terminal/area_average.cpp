#include "terminal/area_average.h"

#include <algorithm>
#include <map>

namespace rl::host {
namespace {

// How much of each source pixel falls inside each target pixel along one
// axis, in units of 1/source of a target pixel: target t covers
// [t * source, (t + 1) * source) and source pixel s covers
// [s * target, (s + 1) * target) on a common scale, so the weights are
// whole numbers and each target's weights add up to `source`.
struct Share {
  int from = 0;  // first source pixel
  std::vector<long long> weights;
};

std::vector<Share> shares(int source, int target) {
  std::vector<Share> out(static_cast<std::size_t>(target));
  for (int t = 0; t < target; ++t) {
    const long long begin = static_cast<long long>(t) * source;
    const long long end = begin + source;
    Share& s = out[static_cast<std::size_t>(t)];
    s.from = static_cast<int>(begin / target);
    for (long long p = s.from; p < source && p * target < end; ++p) {
      const long long overlap = std::min(end, (p + 1) * target) - std::max(begin, p * target);
      s.weights.push_back(overlap);
    }
  }
  return out;
}

std::uint8_t rounded(long long sum, long long total) {
  return static_cast<std::uint8_t>((sum + total / 2) / total);
}

}  // namespace

RgbPicture areaAverage(std::span<const std::uint8_t> pixels, int width, int height,
                       std::span<const adapter::Rgb> palette, int targetWidth, int targetHeight) {
  RgbPicture out;
  if (width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1 || palette.empty() ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return out;
  const std::vector<Share> across = shares(width, targetWidth);
  const std::vector<Share> down = shares(height, targetHeight);
  // Rows first: each screen row averaged to the target's width, the sums
  // kept whole (weights of one row add up to `width`).
  struct Sum {
    long long r = 0, g = 0, b = 0;
  };
  std::vector<Sum> rows(static_cast<std::size_t>(height) * static_cast<std::size_t>(targetWidth));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    Sum* into = &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(targetWidth)];
    for (int tx = 0; tx < targetWidth; ++tx) {
      const Share& s = across[static_cast<std::size_t>(tx)];
      Sum sum;
      for (std::size_t k = 0; k < s.weights.size(); ++k) {
        const adapter::Rgb& c = palette[row[s.from + static_cast<int>(k)] % palette.size()];
        sum.r += s.weights[k] * c.r;
        sum.g += s.weights[k] * c.g;
        sum.b += s.weights[k] * c.b;
      }
      into[tx] = sum;
    }
  }
  out.width = targetWidth;
  out.height = targetHeight;
  out.rgb.resize(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight));
  const long long total = static_cast<long long>(width) * height;
  for (int ty = 0; ty < targetHeight; ++ty) {
    const Share& s = down[static_cast<std::size_t>(ty)];
    for (int tx = 0; tx < targetWidth; ++tx) {
      Sum sum;
      for (std::size_t k = 0; k < s.weights.size(); ++k) {
        const Sum& r = rows[static_cast<std::size_t>(s.from + static_cast<int>(k)) *
                                static_cast<std::size_t>(targetWidth) +
                            static_cast<std::size_t>(tx)];
        sum.r += s.weights[k] * r.r;
        sum.g += s.weights[k] * r.g;
        sum.b += s.weights[k] * r.b;
      }
      out.rgb[static_cast<std::size_t>(ty) * static_cast<std::size_t>(targetWidth) +
              static_cast<std::size_t>(tx)] = {rounded(sum.r, total), rounded(sum.g, total),
                                               rounded(sum.b, total)};
    }
  }
  return out;
}

IndexedPicture indexedColours(const RgbPicture& picture, std::span<const adapter::Rgb> keep) {
  IndexedPicture out;
  auto key = [](const adapter::Rgb& c) { return (c.r << 16) | (c.g << 8) | c.b; };
  std::map<int, long long> uses;
  for (const adapter::Rgb& c : picture.rgb) ++uses[key(c)];
  // The colours kept first, then the most used, the more used first (ties
  // by colour, so the palette is the same on every run).
  std::vector<std::pair<long long, int>> byUse;
  const long long first = -static_cast<long long>(picture.rgb.size()) - 1;  // before any use
  for (const adapter::Rgb& c : keep) byUse.push_back({first, key(c)});
  for (const auto& [colour, count] : uses) byUse.push_back({-count, colour});
  std::sort(byUse.begin(), byUse.end());
  std::map<int, std::uint8_t> index;
  for (const auto& [count, colour] : byUse) {
    if (out.palette.size() == kMostSixelColours) break;
    if (index.count(colour)) continue;
    index[colour] = static_cast<std::uint8_t>(out.palette.size());
    out.palette.push_back({static_cast<std::uint8_t>(colour >> 16),
                           static_cast<std::uint8_t>((colour >> 8) & 255),
                           static_cast<std::uint8_t>(colour & 255)});
  }
  auto nearest = [&](const adapter::Rgb& c) {
    std::size_t best = 0;
    long long bestDistance = -1;
    for (std::size_t i = 0; i < out.palette.size(); ++i) {
      const long long dr = c.r - out.palette[i].r, dg = c.g - out.palette[i].g,
                      db = c.b - out.palette[i].b;
      const long long d = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return static_cast<std::uint8_t>(best);
  };
  for (const auto& [colour, count] : uses)
    if (!index.count(colour))
      index[colour] = nearest({static_cast<std::uint8_t>(colour >> 16),
                               static_cast<std::uint8_t>((colour >> 8) & 255),
                               static_cast<std::uint8_t>(colour & 255)});
  out.picture.width = picture.width;
  out.picture.height = picture.height;
  out.picture.index.reserve(picture.rgb.size());
  for (const adapter::Rgb& c : picture.rgb) out.picture.index.push_back(index[key(c)]);
  return out;
}

}  // namespace rl::host
