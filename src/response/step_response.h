// The closed loop's unit step response at one gain and the figures a
// designer reads from it, as a pure function of the loop and the gain.
//
// Method: T is realised in balanced companion form and stepped exactly with
// the matrix exponential of the augmented system (exponential_ladder.h), so
// repeated and nearly repeated poles, poles at the origin, zeros beside
// poles and poles many decades apart need no special case. The span starts
// at 8 time constants of the slowest pole and doubles until the response
// has stayed inside the 2 % band for the last 40 % of it; a response that
// settles long before that (a slow pole all but cancelled by a zero) is then
// sampled again over three times its settling time, the figures staying
// those of the long span. Events between samples (the peak, the 10 % and
// 90 % crossings, the last exit from the band) are found by halving the
// sample interval with exact steps.
#pragma once

#include <optional>
#include <vector>

#include "response/closed_loop_transfer.h"
#include "response/stability.h"
#include "problem/problem.h"

namespace rl::response {

// Figures of a stable response. The ones taken relative to the final value
// are absent when the final value is zero; the peak time is absent when the
// response never passes its final value (no overshoot: the peak is the
// final value, reached only in the limit).
struct StepFigures {
  double finalValue = 0.0;
  double steadyStateError = 0.0;  // 1 - finalValue
  std::optional<double> peakValue;
  std::optional<double> overshootPercent;  // (peak - final) / |final| x 100, 0 without overshoot
  std::optional<double> peakTime;
  std::optional<double> riseTime;      // from 10 % to 90 % of the final value
  std::optional<double> settlingTime;  // last time outside 2 % of the final value
};

enum class ResponseKind {
  kComputed,  // samples present; figures when stable
  kImproper,  // T has more zeros than poles: its step response is no function
  kUndefined  // the denominator vanishes or a coefficient is not finite
};

struct StepResponse {
  double gain = 0.0;
  ResponseKind kind = ResponseKind::kComputed;
  Stability stability = Stability::kStable;
  std::vector<double> time, value;  // the samples, time from 0
  std::optional<StepFigures> figures;  // only for a stable response
};

// The unit step response of T = K G / (1 + K G H) at `gain`.
StepResponse stepResponse(const Loop& loop, double gain);
// The same for a problem's G and H.
StepResponse stepResponse(const problem::Problem& problem, double gain);

// The unit step response of a given transfer function (gain left 0).
StepResponse stepResponseOf(const Rational& t);

// The words a stability is written as: "stable", "marginal", "unstable",
// and "improper" or "undefined" for a response not computed.
const char* stabilityWord(const StepResponse& r);

}  // namespace rl::response
