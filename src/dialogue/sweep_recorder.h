// Where the numbers of a run go besides the listing (--csv, --trace-csv):
// told about every swept gain and every traced locus as the run goes.
#pragma once

#include <span>

#include "problem/pole_row.h"
#include "trace/locus_trace.h"

namespace rl::dialogue {

using problem::PoleRow;

class SweepRecorder {
 public:
  virtual ~SweepRecorder() = default;
  // The poles of one gain of plot pass `pass` (from 1 in each problem) of
  // problem `problem` (from 1 in the run), in root order.
  virtual void sweptGain(int problem, int pass, float gain, std::span<const PoleRow> poles) = 0;
  // The traced locus of a problem, once, before its first plot pass.
  virtual void traced(int problem, const trace::Trace& trace) = 0;
};

}  // namespace rl::dialogue
