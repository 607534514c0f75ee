// Where the numbers of a run go besides the listing (--csv, --trace-csv):
// told about every swept gain and every traced locus as the run goes.
#pragma once

#include <span>

#include "trace/locus_trace.h"

namespace rl::dialogue {

// One closed-loop pole as the listing shows it (tidied, single precision),
// with its damping ratio and natural frequency.
struct PoleRecord {
  float re = 0.0f;
  float im = 0.0f;
  float magnitude = 0.0f;
  float angleDeg = 0.0f;
  float damping = 0.0f;
  float naturalFrequency = 0.0f;
};

class SweepRecorder {
 public:
  virtual ~SweepRecorder() = default;
  // The poles of one gain of plot pass `pass` (from 1 in each problem) of
  // problem `problem` (from 1 in the run), in root order.
  virtual void sweptGain(int problem, int pass, float gain, std::span<const PoleRecord> poles) = 0;
  // The traced locus of a problem, once, before its first plot pass.
  virtual void traced(int problem, const trace::Trace& trace) = 0;
};

}  // namespace rl::dialogue
