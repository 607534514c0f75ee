// The pick's read-out as text: fixed decimals, so that a column of picks
// lines up and a rounding error of zero never shows as "-0.000".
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

bool realPole(std::complex<double> s) { return s.imag() == 0.0 || fixed(s.imag(), 3) == "0.000"; }

std::string poleText(std::complex<double> s, const char* plusMinus) {
  std::string text = "s = " + fixed(s.real(), 3);
  if (!realPole(s)) text += std::string(" ") + plusMinus + " " + fixed(std::abs(s.imag()), 3) + "j";
  return text;
}

std::string dominantText(const LocusPick& p, const char* percentSign) {
  if (!p.dominant) return "no dominant pair";
  return "overshoot " + fixed(p.dominant->overshootPercent, 1) + " " + percentSign +
         ", settling " + fixed(p.dominant->settlingTime, 2) + " s";
}

}  // namespace

std::vector<std::string> pointReadoutLines(const LocusPick& p) {
  return {"K = " + fixed(p.gain, 2), poleText(p.s, "+/-"),
          "zeta = " + fixed(p.zeta, 3) + "  wn = " + fixed(p.wn, 3)};
}

std::string pointReadoutLine(const LocusPick& p) {
  return "K = " + fixed(p.gain, 2) + "  " + poleText(p.s, "\u00b1") + "  \u03b6 = " +
         fixed(p.zeta, 3) + "  \u03c9n = " + fixed(p.wn, 3);
}

std::vector<std::string> readoutLines(const LocusPick& p) {
  std::vector<std::string> lines = pointReadoutLines(p);
  lines.push_back(dominantText(p, "%"));
  return lines;
}

std::string readoutLine(const LocusPick& p) {
  return pointReadoutLine(p) + "  " + dominantText(p, "%");
}

std::string pointText(std::complex<double> s) {
  const double im = s.imag();
  const std::string sign = im < 0.0 && fixed(im, 3) != "0.000" ? " - " : " + ";
  return "\u03c3 + j\u03c9 = " + fixed(s.real(), 3) + sign + fixed(std::abs(im), 3) + "j";
}

}  // namespace rl::trace
