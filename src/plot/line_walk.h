// The straight-line walk of the plotting layer, in screen positions (column,
// row from the top): a Bresenham walk that starts at the first end and takes
// straight or diagonal steps, visiting major + 1 positions. visit(c, r, k)
// receives each position with its index k along the walk (0 = first end).
#pragma once

#include <algorithm>
#include <cstdint>

namespace rl::plot {

struct LineSteps {
  int sc;            // column direction of a diagonal step
  int sr;            // row direction of a diagonal step
  bool columnMajor;  // the straight step moves the column
  std::int64_t major;
  std::int64_t minor;
};

inline LineSteps lineSteps(int c1, int r1, int c2, int r2) {
  const std::int64_t dc = std::int64_t{c2} - c1;
  const std::int64_t dr = std::int64_t{r2} - r1;
  const std::int64_t adc = dc < 0 ? -dc : dc;
  const std::int64_t adr = dr < 0 ? -dr : dr;
  return {dc < 0 ? -1 : (dc > 0 ? 1 : 0), dr < 0 ? -1 : (dr > 0 ? 1 : 0), adc >= adr,
          std::max(adc, adr), std::min(adc, adr)};
}

// Every position of the walk, on the screen or not.
template <class Visit>
void walkLine(int c1, int r1, int c2, int r2, Visit visit) {
  const LineSteps s = lineSteps(c1, r1, c2, r2);
  const int straightC = s.columnMajor ? s.sc : 0;
  const int straightR = s.columnMajor ? 0 : s.sr;
  std::int64_t acc = 0;
  std::int64_t count = s.major + s.minor;
  std::int64_t k = 0;
  int c = c1;
  int r = r1;
  visit(c, r, k);
  while (count > 0) {
    if (2 * acc + 2 * s.minor - s.major < 0) {
      c += straightC;
      r += straightR;
      acc += s.minor;
      count -= 1;
    } else {
      c += s.sc;
      r += s.sr;
      acc += s.minor - s.major;
      count -= 2;
    }
    visit(c, r, ++k);
  }
}

namespace detail {

// The k for which first + dir * k lies in 0..size-1, as [lo, hi].
inline void keepInside(std::int64_t first, int dir, std::int64_t size, std::int64_t& lo,
                       std::int64_t& hi) {
  if (dir > 0) {
    lo = -first;
    hi = size - 1 - first;
  } else {
    lo = first - (size - 1);
    hi = first;
  }
}

}  // namespace detail

// The same walk, visiting only the positions inside a width x height screen,
// in the same order and with the same k, without stepping through the part
// off the screen. After k major steps the minor coordinate has moved
// floor((2 k minor + major) / (2 major)) steps (ties take the diagonal).
template <class Visit>
void walkLineOnScreen(int c1, int r1, int c2, int r2, int width, int height, Visit visit) {
  if (width <= 0 || height <= 0) return;
  const LineSteps s = lineSteps(c1, r1, c2, r2);
  if (s.major == 0) {
    if (c1 >= 0 && c1 < width && r1 >= 0 && r1 < height) visit(c1, r1, std::int64_t{0});
    return;
  }
  const std::int64_t a1 = s.columnMajor ? c1 : r1;
  const std::int64_t b1 = s.columnMajor ? r1 : c1;
  const int sa = s.columnMajor ? s.sc : s.sr;
  const int sb = s.columnMajor ? s.sr : s.sc;
  const std::int64_t sizeA = s.columnMajor ? width : height;
  const std::int64_t sizeB = s.columnMajor ? height : width;

  std::int64_t kLo = 0;
  std::int64_t kHi = 0;
  detail::keepInside(a1, sa, sizeA, kLo, kHi);
  kLo = std::max<std::int64_t>(kLo, 0);
  kHi = std::min(kHi, s.major);

  const std::int64_t twoMajor = 2 * s.major;
  if (sb == 0) {
    if (b1 < 0 || b1 >= sizeB) return;
  } else {
    std::int64_t mLo = 0;
    std::int64_t mHi = 0;
    detail::keepInside(b1, sb, sizeB, mLo, mHi);
    if (mHi < 0 || mLo > s.minor) return;
    if (mLo > 0) kLo = std::max(kLo, (twoMajor * mLo - s.major + 2 * s.minor - 1) / (2 * s.minor));
    if (mHi < s.minor) kHi = std::min(kHi, (twoMajor * (mHi + 1) - s.major - 1) / (2 * s.minor));
  }
  if (kLo > kHi) return;

  std::int64_t numerator = 2 * kLo * s.minor + s.major;
  std::int64_t m = numerator / twoMajor;
  std::int64_t nextStep = twoMajor * (m + 1);
  for (std::int64_t k = kLo; k <= kHi; ++k) {
    const std::int64_t a = a1 + sa * k;
    const std::int64_t b = b1 + sb * m;
    const int c = static_cast<int>(s.columnMajor ? a : b);
    const int r = static_cast<int>(s.columnMajor ? b : a);
    visit(c, r, k);
    numerator += 2 * s.minor;
    if (numerator >= nextStep) {
      ++m;
      nextStep += twoMajor;
    }
  }
}

}  // namespace rl::plot
