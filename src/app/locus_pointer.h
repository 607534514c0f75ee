// Answers a live view's pointer questions from the current pass: the frame
// that maps world points to the screen and the problem's traced locus, both
// handed over when a pass has set up its frame.
#pragma once

#include <cstdint>

#include "app/step_export.h"
#include "plot/plot_layer.h"
#include "presenting/pointer_reader.h"
#include "trace/locus_pick.h"

namespace rl::app {

class LocusPointer : public host::PointerReader {
 public:
  // The locus must outlive the pass (it is the dialogue's own).
  void framed(const plot::PlotFrame& frame, std::int16_t topPixelRow, const trace::Trace& locus);

  std::string coordinates(double x, double y) const override;
  std::optional<host::PointerPick> pick(double x, double y, double reach,
                                        double snap) const override;

  // Picks read the true step response of their gain from `steps` (which
  // must outlive the pointer) instead of the dominant pair's estimates.
  void readStepsFrom(StepExport* steps) { steps_ = steps; }

  // The frame's mapping in screen pixels, y downward, through pixel centres.
  static trace::ScreenMap screenMap(const plot::PlotFrame& frame, std::int16_t topPixelRow);

 private:
  bool framed_ = false;
  trace::ScreenMap map_;
  const trace::Trace* locus_ = nullptr;
  StepExport* steps_ = nullptr;
};

}  // namespace rl::app
