/*
 * Multiplies polynomials, expands them from their roots and forms a + k b, on float coefficients
 * stored highest power first. Each public function checks orders and span sizes before its first
 * write, so a rejected call changes nothing. Expansion from roots multiplies in one factor at a
 * time through multiplyPolynomials, so rounding depends on the order of the factors.
 */
#include "numerics/polynomial_algebra.h"

#include <array>
#include <cstddef>

#include "numerics/polynomial.h"

namespace rl::numerics {
namespace {

// True when a polynomial of the given order fits a span.
bool fits(std::span<const float> s, int order) {
  return order >= 0 && static_cast<std::size_t>(order) + 1 <= s.size();
}

// The upper bound matters because callers narrow the order to int16_t: two factors of order 20000
// sum to 40000 in int, which the output order could not hold.
bool fitsOut(std::span<float> s, int order) {
  return order >= 0 && order <= INT16_MAX && static_cast<std::size_t>(order) + 1 <= s.size();
}

// x + y * z formed in double, rounded once when stored.
float addProduct(float x, float y, float z) {
  return static_cast<float>(static_cast<double>(x) +
                            static_cast<double>(y) * static_cast<double>(z));
}

// Every coefficient of p times the constant k.
void scale(std::span<const float> p, int order, float k, std::span<float> c) {
  for (int i = 0; i <= order; ++i) c[i] = p[i] * k;
}

void copyPoly(std::span<const float> from, int order, std::span<float> to) {
  for (int i = 0; i <= order; ++i) to[i] = from[i];
}

}  // namespace

void multiplyPolynomials(std::span<const float> a, std::int16_t na, std::span<const float> b,
                         std::int16_t nb, std::span<float> c, std::int16_t& nc) {
  if (!fits(a, na) || !fits(b, nb)) return;
  const int order = (na == 0) ? nb : (nb == 0) ? na : na + nb;
  if (!fitsOut(c, order)) return;
  if (na == 0) {
    scale(b, nb, a[0], c);
  } else if (nb == 0) {
    scale(a, na, b[0], c);
  } else {
    // The products accumulate in c, so old contents must be cleared first.
    for (int k = 0; k <= order; ++k) c[k] = 0.0f;
    for (int i = 0; i <= na; ++i) {
      for (int j = 0; j <= nb; ++j) c[i + j] = addProduct(c[i + j], a[i], b[j]);
    }
  }
  nc = static_cast<std::int16_t>(order);
}

void polynomialFromRoots(std::span<const float> r, std::span<const float> a,
                         std::span<const float> b, std::int16_t nr, std::int16_t np,
                         std::span<float> p, std::int16_t& n) {
  const int reals = nr > 0 ? nr : 0;
  const int pairs = np > 0 ? np : 0;
  const int order = reals + 2 * pairs;
  if (order > kMaxWorkOrder || !fitsOut(p, order)) return;
  if (r.size() < static_cast<std::size_t>(reals)) return;
  if (a.size() < static_cast<std::size_t>(pairs) || b.size() < static_cast<std::size_t>(pairs))
    return;

  std::array<float, kMaxWorkOrder + 1> work{};
  p[0] = 1.0f;
  n = 0;
  for (int i = 0; i < reals; ++i) {
    const std::array<float, 2> factor{1.0f, -r[i]};
    // The product clears its output before reading its inputs, so the polynomial so far is read
    // from a copy.
    copyPoly(p, n, work);
    multiplyPolynomials(factor, 1, work, n, p, n);
  }
  for (int i = 0; i < pairs; ++i) {
    const double re = a[i];
    const double im = b[i];
    // The pair a +- j b gives s^2 - 2a s + (a^2 + b^2): -1 +- 2j becomes 1, 2, 5.
    const std::array<float, 3> factor{1.0f, -(a[i] * 2.0f), static_cast<float>(re * re + im * im)};
    copyPoly(p, n, work);
    multiplyPolynomials(factor, 2, work, n, p, n);
  }
}

void characteristicPolynomial(std::span<const float> a, std::int16_t na, std::span<const float> b,
                              std::int16_t nb, float k, std::span<float> c, std::int16_t& nc) {
  if (!fits(a, na) || !fits(b, nb)) return;
  const bool gain = k > 1.0e-35f;
  // With a negligible gain a longer b adds nothing, so the order stays na.
  const int order = (na == nb) ? na : (na > nb || !gain) ? na : nb;
  if (!fitsOut(c, order)) return;

  if (na == nb) {
    for (int i = 0; i <= na; ++i) c[i] = addProduct(a[i], b[i], k);
  } else if (na > nb) {
    copyPoly(a, na, c);
    if (gain) {
      // The offset na - nb lines up equal powers: for orders 3 and 1, b[0] belongs to s^1 and
      // lands in c[2].
      for (int i = 0; i <= nb; ++i) c[i + na - nb] = addProduct(c[i + na - nb], k, b[i]);
    }
  } else if (gain) {
    scale(b, nb, k, c);
    for (int i = 0; i <= na; ++i) c[i + nb - na] = addProduct(c[i + nb - na], a[i], 1.0f);
  } else {
    copyPoly(a, na, c);
  }
  nc = static_cast<std::int16_t>(order);
}

}  // namespace rl::numerics
