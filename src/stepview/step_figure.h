// A step response as the values its report picture is laid out from.
#pragma once

#include <string>

#include "figure/step_figure.h"
#include "response/step_response.h"

namespace rl::stepview {

// `loop` is the caption's text of the G and H the response is of.
figure::StepFigure stepFigureOf(const response::StepResponse& r, std::string loop);

}  // namespace rl::stepview
