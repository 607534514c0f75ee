// The roots the listed finder gives up on, from the sketch's solver. The
// finder's own roots are never moved, so a completed listing differs from the
// finder's only in the slots that held the marker.
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <vector>

#include "problem/open_loop.h"
#include "problem/roots.h"
#include "sketch/polynomial_roots.h"

namespace rl::problem {
namespace {

using numerics::kRootNotFound;
using Complex = std::complex<double>;

bool isMarker(const Roots& r, std::size_t i) {
  return r.re[i] == kRootNotFound && r.im[i] == kRootNotFound;
}

// Takes out of `solved` the root nearest to (re, im).
void takeNearest(std::vector<Complex>& solved, float re, float im) {
  if (solved.empty()) return;
  const Complex found(re, im);
  std::size_t nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const double d = std::abs(solved[k] - found);
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  solved.erase(solved.begin() + static_cast<std::ptrdiff_t>(nearest));
}

bool hasMarker(const Roots& r) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(r.count); ++i)
    if (isMarker(r, i)) return true;
  return false;
}

}  // namespace

Roots completed(const Polynomial& p, Roots found) {
  if (!orderFits(p.order) || found.count != p.order || !hasMarker(found)) return found;
  std::vector<Complex> solved = sketch::solvePolynomial(inDouble(p));
  const auto n = static_cast<std::size_t>(found.count);
  for (std::size_t i = 0; i < n; ++i)
    if (!isMarker(found, i)) takeNearest(solved, found.re[i], found.im[i]);
  std::size_t next = 0;
  for (std::size_t i = 0; i < n && next < solved.size(); ++i) {
    if (!isMarker(found, i)) continue;
    const auto re = static_cast<float>(solved[next].real());
    const auto im = static_cast<float>(solved[next].imag());
    ++next;
    if (std::isfinite(re) && std::isfinite(im)) {
      found.re[i] = re;
      found.im[i] = im;
    }
  }
  return found;
}

}  // namespace rl::problem
