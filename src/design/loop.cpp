/*
 * Evaluates and combines coefficient lists, and derives from them the closed-loop polynomial, the
 * monic gain and the loop's angle at a point. Lists run from the highest power down, so lists of
 * different length must be lined up at their ends before they are added.
 */
#include "design/loop.h"

#include <cmath>
#include <numbers>

#include "sketch/polynomial_roots.h"

namespace rl::design {

Complex evaluate(const Coefficients& p, Complex s) {
  std::complex<long double> z(s.real(), s.imag()), v = 0.0L;
  for (double c : p) v = v * z + static_cast<long double>(c);
  return {static_cast<double>(v.real()), static_cast<double>(v.imag())};
}

Coefficients factor(double a) {
  return {1.0, a};
}

OpenLoop compensated(const OpenLoop& loop, const Coefficients& cNum, const Coefficients& cDen) {
  return {multiply(loop.num, cNum), multiply(loop.den, cDen)};
}

Coefficients characteristic(const OpenLoop& loop, double gain) {
  const std::size_t size = std::max(loop.num.size(), loop.den.size());
  std::vector<long double> c(size, 0.0L);
  // Both lists are right-aligned: N = {1}, D = {1, 2, 0} and gain 5 give {1, 2, 5}.
  for (std::size_t i = 0; i < loop.den.size(); ++i)
    c[size - loop.den.size() + i] += loop.den[i];
  for (std::size_t i = 0; i < loop.num.size(); ++i)
    c[size - loop.num.size() + i] += static_cast<long double>(gain) * loop.num[i];
  return Coefficients(c.begin(), c.end());
}

std::vector<Complex> rootsOf(const Coefficients& p) {
  return sketch::solvePolynomial(p);
}

namespace {
// Leading zeros are skipped, so a padded list still yields its true leading coefficient.
double leading(const Coefficients& p) {
  for (double c : p)
    if (c != 0.0) return c;
  return 0.0;
}
}  // namespace

double loopGain(const OpenLoop& loop, double gain) {
  const double d = leading(loop.den);
  return d == 0.0 ? 0.0 : gain * leading(loop.num) / d;
}

double wrapDeg(double deg) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough: 270 becomes -90, and -180 becomes 180.
  double w = std::fmod(deg, 360.0);
  if (w <= -180.0) w += 360.0;
  if (w > 180.0) w -= 360.0;
  return w;
}

double angleDeg(const OpenLoop& loop, Complex s) {
  const Complex n = evaluate(loop.num, s), d = evaluate(loop.den, s);
  // Rounded to a nanodegree, below what the coefficients can tell apart, so
  // that an angle of exactly 0 or 180 degrees is not listed as rounding noise.
  const double deg = (std::arg(n) - std::arg(d)) * 180.0 / std::numbers::pi;
  // Wrapping comes after rounding, because rounding can land on -180 exactly, which must be
  // reported as 180.
  return wrapDeg(std::round(deg * 1.0e9) / 1.0e9);
}

}  // namespace rl::design
