/*
 * Turns a step response into short text pieces and joins them. The response's kind and the
 * presence of figures are tested first, so the figures are read only when they exist.
 */
#include "response/figures_text.h"

#include <cmath>
#include <cstdio>

namespace rl::response {
namespace {

std::string fixed(double v, int decimals) {
  // With 3 decimals the limit is 0.0005, so -0.0004 becomes plain zero.
  if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0.000"
  char text[64];
  // Fixed notation of a huge value would overrun the buffer and be cut; 12345678 shows as
  // 1.235e+07.
  if (std::abs(v) >= 1e7)
    std::snprintf(text, sizeof text, "%.3e", v);
  else
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

std::vector<std::string> figurePieces(const StepResponse& r) {
  if (r.kind == ResponseKind::kImproper) return {"improper T"};
  if (r.kind == ResponseKind::kUndefined) return {"no response"};
  if (!r.figures) return {stabilityWord(r)};
  const StepFigures& f = *r.figures;
  std::vector<std::string> pieces;
  if (f.overshootPercent) pieces.push_back("overshoot " + fixed(*f.overshootPercent, 1) + " %");
  if (f.peakTime) pieces.push_back("peak " + fixed(*f.peakTime, 3) + " s");
  if (f.riseTime) pieces.push_back("rise " + fixed(*f.riseTime, 3) + " s");
  if (f.settlingTime) pieces.push_back("settling " + fixed(*f.settlingTime, 3) + " s");
  // Comparing the rounded text means 1.0004 counts as 1 and adds no piece.
  if (fixed(f.finalValue, 3) != "1.000") pieces.push_back("final " + fixed(f.finalValue, 3));
  return pieces;
}

std::string figuresText(const StepResponse& r, const std::string& separator) {
  std::string text;
  for (const std::string& piece : figurePieces(r)) {
    if (!text.empty()) text += separator;
    text += piece;
  }
  return text;
}

}  // namespace rl::response
