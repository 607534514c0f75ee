// How far two renderings of one plot differ, beyond antialiasing and the
// shapes of the letters: the share of "ink" pixels (pixels that stand out
// from the picture's background) of each picture that have no pixel of the
// other's ink within `radius` pixels whose colour they are a blend of with
// the background. Two pictures of the same plot have small shares both ways;
// a missing line, marker or label, or one moved or recoloured, shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/png_reader.h"

namespace rl::testing {

struct PictureMatch {
  double unmatchedFirst = 1.0;   // share of the first picture's ink not in the second
  double unmatchedSecond = 1.0;  // and the other way round
  long inkFirst = 0, inkSecond = 0;
  // The most unmatched ink pixels that touch one another, in either
  // picture: letters drawn in another font leave scattered specks, a line,
  // marker or label missing leaves one patch.
  long largestPatch = 0;
};

namespace picture_match_detail {

inline int channel(const std::uint8_t* p, int c) {
  return p[c];
}

inline bool ink(const std::uint8_t* p, const std::uint8_t* background) {
  int most = 0;
  for (int c = 0; c < 3; ++c)
    most = std::max(most, std::abs(channel(p, c) - channel(background, c)));
  return most > 64;
}

// p is near background + t (q - background) for some t in [0, 1].
inline bool blendOf(const std::uint8_t* p, const std::uint8_t* q, const std::uint8_t* background) {
  double dot = 0.0, norm = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double d = channel(q, c) - channel(background, c);
    dot += (channel(p, c) - channel(background, c)) * d;
    norm += d * d;
  }
  const double t = norm == 0.0 ? 0.0 : std::clamp(dot / norm, 0.0, 1.0);
  double residual = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double expected = channel(background, c) + t * (channel(q, c) - channel(background, c));
    residual = std::max(residual, std::abs(channel(p, c) - expected));
  }
  return residual <= 64.0;
}

// The size of the largest 8-connected set of marked pixels.
inline long largestPatch(std::vector<std::uint8_t> marked, int width, int height) {
  long largest = 0;
  std::vector<int> todo;
  for (int start = 0; start < width * height; ++start) {
    if (!marked[static_cast<std::size_t>(start)]) continue;
    long size = 0;
    todo.push_back(start);
    marked[static_cast<std::size_t>(start)] = 0;
    while (!todo.empty()) {
      const int i = todo.back();
      todo.pop_back();
      ++size;
      const int x = i % width, y = i / width;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const auto n = static_cast<std::size_t>(ny * width + nx);
          if (!marked[n]) continue;
          marked[n] = 0;
          todo.push_back(static_cast<int>(n));
        }
    }
    largest = std::max(largest, size);
  }
  return largest;
}

inline double unmatched(const DecodedPng& a, const DecodedPng& b, int radius, long& inkCount,
                        long& patch) {
  std::vector<std::uint8_t> missed(static_cast<std::size_t>(a.width) * a.height, 0);
  const std::uint8_t* bgA = a.at(0, 0);
  const std::uint8_t* bgB = b.at(0, 0);
  long missing = 0;
  inkCount = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.at(x, y);
      if (!ink(p, bgA)) continue;
      ++inkCount;
      bool found = false;
      for (int dy = -radius; dy <= radius && !found; ++dy)
        for (int dx = -radius; dx <= radius && !found; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= b.width || qy >= b.height) continue;
          const std::uint8_t* q = b.at(qx, qy);
          found = ink(q, bgB) && (blendOf(p, q, bgA) || blendOf(q, p, bgB));
        }
      if (!found) {
        ++missing;
        missed[static_cast<std::size_t>(y) * a.width + x] = 1;
      }
    }
  patch = largestPatch(std::move(missed), a.width, a.height);
  return inkCount == 0 ? 0.0 : static_cast<double>(missing) / static_cast<double>(inkCount);
}

}  // namespace picture_match_detail

// Both pictures must have the same size.
inline PictureMatch matchPictures(const DecodedPng& first, const DecodedPng& second, int radius) {
  PictureMatch m;
  if (!first.ok || !second.ok || first.width != second.width || first.height != second.height)
    return m;
  long patchFirst = 0, patchSecond = 0;
  m.unmatchedFirst = picture_match_detail::unmatched(first, second, radius, m.inkFirst, patchFirst);
  m.unmatchedSecond =
      picture_match_detail::unmatched(second, first, radius, m.inkSecond, patchSecond);
  m.largestPatch = std::max(patchFirst, patchSecond);
  return m;
}

}  // namespace rl::testing
