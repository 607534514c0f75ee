// The pick's read-out as text: the gain and the poles with four significant
// digits, as the listing has them, so that a small gain never reads as 0.00;
// damping and natural frequency with fixed decimals, so that a column of
// picks lines up and a rounding error of zero never shows as "-0.000".
#include <cmath>
#include <cstdio>

#include "trace/locus_pick.h"

namespace rl::trace {
namespace {

std::string fixed(double v, int decimals) {
  const double half = 0.5 * std::pow(10.0, -decimals);
  if (std::abs(v) < half) v = 0.0;
  char buf[64];
  if (std::isfinite(v) && std::abs(v) >= 1e9)
    std::snprintf(buf, sizeof buf, "%.3e", v);
  else
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// v with four significant digits: fixed decimals from 1e-4 to 1e4, powers of
// ten outside; a value below 1e-12 of `scale` (a rounding error of zero)
// reads as 0.
std::string significant(double v, double scale = 0.0) {
  if (std::abs(v) <= 1e-12 * std::abs(scale)) v = 0.0;
  char buf[64];
  const double a = std::abs(v);
  if (!std::isfinite(v) || (a != 0.0 && (a < 1e-4 || a >= 1e4))) {
    std::snprintf(buf, sizeof buf, "%.3e", v);
  } else {
    const int decimals = a == 0.0 ? 3 : std::max(0, 3 - static_cast<int>(std::floor(std::log10(a))));
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    // Rounding up to the next power of ten leaves a fifth digit: one fewer.
    if (a != 0.0 && std::abs(std::strtod(buf, nullptr)) >= std::pow(10.0, std::floor(std::log10(a)) + 1) && decimals > 0)
      std::snprintf(buf, sizeof buf, "%.*f", decimals - 1, v);
  }
  return buf;
}

bool realPole(std::complex<double> s) {
  return s.imag() == 0.0 || std::abs(s.imag()) <= 1e-9 * std::abs(s);
}

std::string poleValue(std::complex<double> s, const char* plusMinus) {
  const double size = std::abs(s);
  std::string text = significant(s.real(), size);
  if (!realPole(s)) text += std::string(" ") + plusMinus + " " + significant(std::abs(s.imag()), size) + "j";
  return text;
}

std::string poleText(std::complex<double> s, const char* plusMinus) {
  return "s = " + poleValue(s, plusMinus);
}

// The closed-loop poles of the gain, a conjugate pair once.
std::vector<std::string> poleValues(const LocusPick& p, const char* plusMinus) {
  std::vector<std::string> out;
  for (const std::complex<double> q : p.poles)
    if (q.imag() >= 0.0 || realPole(q)) out.push_back(poleValue(q, plusMinus));
  return out;
}

// The second-order figures of the dominant pair, which are estimates from
// its damping and natural frequency alone.
std::string responseText(const LocusPick& p, const char* percentSign) {
  if (!p.dominant) return "no dominant pair";
  return "overshoot " + fixed(p.dominant->overshootPercent, 1) + " " + percentSign +
         ", settling " + fixed(p.dominant->settlingTime, 2) + " s (estimates)";
}

}  // namespace

std::vector<std::string> pointReadoutLines(const LocusPick& p) {
  return {"K = " + significant(p.gain), poleText(p.s, "+/-"),
          "zeta = " + fixed(p.zeta, 3) + "  wn = " + fixed(p.wn, 3)};
}

std::string pointReadoutLine(const LocusPick& p) {
  return "K = " + significant(p.gain) + "  " + poleText(p.s, "\u00b1") + "  \u03b6 = " +
         fixed(p.zeta, 3) + "  \u03c9n = " + fixed(p.wn, 3);
}

std::vector<std::string> poleReadoutLines(const LocusPick& p) {
  const std::vector<std::string> poles = poleValues(p, "+/-");
  std::vector<std::string> lines;
  if (!poles.empty()) lines.push_back("poles at this K:");
  for (const std::string& q : poles) lines.push_back("  " + q);
  return lines;
}

std::string poleReadoutLine(const LocusPick& p) {
  const std::vector<std::string> poles = poleValues(p, "\u00b1");
  std::string line;
  for (std::size_t i = 0; i < poles.size(); ++i) line += (i == 0 ? "  poles " : ", ") + poles[i];
  return line;
}

std::vector<std::string> readoutLines(const LocusPick& p) {
  std::vector<std::string> lines = pointReadoutLines(p);
  lines.push_back(responseText(p, "%"));
  for (const std::string& q : poleReadoutLines(p)) lines.push_back(q);
  return lines;
}

std::string readoutLine(const LocusPick& p) {
  return pointReadoutLine(p) + "  " + responseText(p, "%") + poleReadoutLine(p);
}

std::string pointText(std::complex<double> s) {
  const double im = s.imag();
  const std::string sign = im < 0.0 && fixed(im, 3) != "0.000" ? " - " : " + ";
  return "\u03c3 + j\u03c9 = " + fixed(s.real(), 3) + sign + fixed(std::abs(im), 3) + "j";
}

}  // namespace rl::trace
