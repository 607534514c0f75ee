/*
 * Forms the closed loop's numerator and denominator from the coefficients of G and H. Leading
 * zeros are dropped on reading, after scaling and after the sum, so a list's length gives its
 * order.
 */
#include "response/closed_loop_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace rl::response {

std::vector<double> coefficientsOf(const numerics::Polynomial& p) {
  // The clamp keeps the read inside the slots: an order of -1 reads the first slot alone.
  const int order = std::clamp<int>(p.order, 0, numerics::kSlots - 1);
  std::vector<double> c(p.c.begin(), p.c.begin() + order + 1);
  dropLeadingZeros(c);
  return c;
}

void dropLeadingZeros(std::vector<double>& p) {
  const auto first = std::find_if(p.begin(), p.end(), [](double v) { return v != 0.0; });
  // Only zeros before the first nonzero go: {0, 3, 0} becomes {3, 0}, and an all-zero list becomes
  // empty.
  p.erase(p.begin(), first);
}

std::vector<double> multiply(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<double> c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

namespace {

// a + b aligned at the constant term, with a coefficient lost in the rounding
// of its terms set to zero.
std::vector<double> sumAtConstant(const std::vector<double>& a, const std::vector<double>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  std::vector<double> c(n, 0.0);
  constexpr double kNoise = 16.0 * std::numeric_limits<double>::epsilon();
  for (std::size_t k = 0; k < n; ++k) {  // k counts from the constant term
    const double x = k < a.size() ? a[a.size() - 1 - k] : 0.0;
    const double y = k < b.size() ? b[b.size() - 1 - k] : 0.0;
    const double sum = x + y;
    // The test is relative to the terms, not the sum: 1 and -1 + 2e-16 leave about 2e-16, below
    // the limit of about 7e-15, and give 0.
    c[n - 1 - k] = std::abs(sum) <= kNoise * (std::abs(x) + std::abs(y)) ? 0.0 : sum;
  }
  dropLeadingZeros(c);
  return c;
}

std::vector<double> scaled(std::vector<double> p, double k) {
  for (double& v : p) v *= k;
  dropLeadingZeros(p);
  return p;
}

}  // namespace

Rational closedLoopTransfer(const Loop& loop, double gain) {
  const std::vector<double> gNum = coefficientsOf(loop.gNum), gDen = coefficientsOf(loop.gDen);
  const std::vector<double> hNum = coefficientsOf(loop.hNum), hDen = coefficientsOf(loop.hDen);
  Rational t;
  t.num = scaled(multiply(gNum, hDen), gain);
  // At gain 0 the scaled product is empty, which leaves Dg Dh alone.
  t.den = sumAtConstant(multiply(gDen, hDen), scaled(multiply(gNum, hNum), gain));
  return t;
}

}  // namespace rl::response
