// The picture of one step response on an emulated 640x350 16-colour screen,
// in the plot's own style: the response against time with labelled axes,
// the final value, the 2 % band around it, a mark at the peak and one at the
// settling time, and the gain and figures on the top line. The same picture
// serves the window's step view, a terminal's picture and --step-png.
//
// The picture is drawn through the drawing description (draw/canvas.h):
// on the emulated screen its back-end paints it, and a recording of it
// gives the same picture as SVG or PDF.
#pragma once

#include <vector>

#include "adapter/display_adapter.h"
#include "draw/canvas.h"
#include "response/step_response.h"

namespace rl::stepview {

// The mode the picture is drawn in: 640x350, 16 colours, 8x14 cells.
inline constexpr int kStepMode = 16;

// Starts a picture in kStepMode (which clears the screen) and draws the
// response.
void drawStepResponse(const response::StepResponse& r, draw::Canvas& canvas);
// The same on the emulated screen, through its back-end (plot/display_canvas.h).
void drawStepResponse(const response::StepResponse& r, adapter::DisplayAdapter& screen);

// Tick values for an axis from lo to hi: a step of 1, 2 or 5 times a power of
// ten giving at most `most` intervals, and the ticks it puts in [lo, hi].
struct Ticks {
  double step = 1.0;
  std::vector<double> values;
};
Ticks ticksFor(double lo, double hi, int most);

}  // namespace rl::stepview
