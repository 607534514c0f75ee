// The report style of a step response: white, framed, the response against
// time with the axis titles "Time (s)" and "Response", its final value, the
// 2 % band about it, the peak and the settling time where it has them, a
// legend naming them, and a caption with G and H, the gain and the
// figures.
#pragma once

#include "figure/step_figure.h"
#include "vector/picture.h"

namespace rl::vector {

Picture reportStepPicture(const figure::StepFigure& figure, double width = 1280.0,
                          double height = 960.0);

}  // namespace rl::vector
