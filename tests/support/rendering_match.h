// Whether an independent program's rendering of a vector picture (an SVG
// or PDF drawn by librsvg, poppler or Chromium) matches the program's own
// PNG of the same picture. It matches when no more than `first` of the
// PNG's ink and `second` of the rendering's lacks a pixel of the other's
// within `radius` pixels (about one screen pixel of the 640 x 350 screen
// on the 1280 x 960 page), and no patch of such pixels is larger than
// `largestPatch` (a quarter of a character cell on the page). What differs
// is the letters: the screen's 8 x 14 font against a scalable monospace one.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "support/picture_match.h"
#include "support/png_reader.h"

namespace rl::testing {

struct RenderingLimits {
  double first = 0.035;
  double second = 0.035;
  int radius = 3;
  long largestPatch = 150;
};

inline bool within(const PictureMatch& m, const RenderingLimits& limits = {}) {
  return m.unmatchedFirst <= limits.first && m.unmatchedSecond <= limits.second &&
         m.largestPatch <= limits.largestPatch;
}

// Expects the rendering at `rendered` to match the PNG at `png`, and says
// how near it came.
inline void expectRenderingMatches(const std::string& what, const std::string& png,
                                   const std::string& rendered,
                                   const RenderingLimits& limits = {}) {
  const DecodedPng a = decodePng(png);
  const DecodedPng b = decodePng(rendered);
  ASSERT_TRUE(a.ok) << what << ": " << a.error;
  ASSERT_TRUE(b.ok) << what << ": " << b.error;
  const PictureMatch m = matchPictures(a, b, limits.radius);
  std::cout << what << ": " << 100.0 * m.unmatchedFirst << "% of the PNG's ink and "
            << 100.0 * m.unmatchedSecond << "% of the rendering's unmatched (" << m.inkFirst
            << " and " << m.inkSecond << " ink pixels), largest patch " << m.largestPatch << "\n";
  EXPECT_GT(m.inkFirst, 10000) << what;
  EXPECT_LE(m.unmatchedFirst, limits.first) << what;
  EXPECT_LE(m.unmatchedSecond, limits.second) << what;
  EXPECT_LE(m.largestPatch, limits.largestPatch) << what;
}

}  // namespace rl::testing
