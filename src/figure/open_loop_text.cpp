/*
 * Builds caption text from coefficient lists, polynomialText writing the terms and side adding
 * parentheses around a sum.
 */
#include "figure/open_loop_text.h"

#include <cmath>
#include <cstdio>

namespace rl::figure {
namespace {

// Drops the sign, because polynomialText writes it as the operator between terms.
std::string magnitude(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(std::fabs(v)));
  return buffer;
}

std::string power(std::size_t p) {
  if (p == 0) return "";
  if (p == 1) return "s";
  return "s^" + std::to_string(p);
}

// One polynomial, and whether it has more than one term (and so needs
// parentheses beside another).
std::string polynomialText(std::span<const float> c, bool& several) {
  std::string out;
  int terms = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const float v = c[i];
    if (v == 0.0f) continue;
    // The list runs from the highest power down: in {1, 3, 0} the 1 has p = 2 and the 3 has p = 1,
    // giving s^2 + 3 s.
    const std::size_t p = c.size() - 1 - i;
    const bool negative = std::signbit(v);
    if (terms == 0)
      out += negative ? "-" : "";
    else
      out += negative ? " - " : " + ";
    // A constant 1 does not count as a unit, because leaving it out would leave an empty term.
    const bool unit = std::fabs(v) == 1.0f && p > 0;
    if (!unit) out += magnitude(v);
    if (!unit && p > 0) out += ' ';
    out += power(p);
    ++terms;
  }
  several = terms > 1;
  return terms == 0 ? "0" : out;
}

std::string side(std::span<const float> c) {
  bool several = false;
  const std::string text = polynomialText(c, several);
  return several ? "(" + text + ")" : text;
}

}  // namespace

std::string openLoopText(std::span<const float> num, std::span<const float> den) {
  return "G(s)H(s) = " + side(num) + " / " + side(den);
}

std::string transferText(std::string_view name, std::span<const float> num,
                         std::span<const float> den) {
  // Only the one-element list {1} drops the denominator; {0, 1} has two elements and still gives "
  // / 1".
  const std::string over = den.size() == 1 && den[0] == 1.0f ? "" : " / " + side(den);
  return std::string(name) + " = " + side(num) + over;
}

}  // namespace rl::figure
