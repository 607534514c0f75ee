// The report style of a plot pass: white, framed, with tick labels outside
// the frame, the axis titles "Real axis" and "Imaginary axis", a legend
// naming what is drawn and a caption with the open loop and the gains
// swept; the open-loop poles and zeros are drawn over the locus.
#pragma once

#include "figure/plot_figure.h"
#include "vector/picture.h"

namespace rl::vector {

Picture reportPicture(const figure::PlotFigure& figure, double width = 1280.0,
                      double height = 960.0);

}  // namespace rl::vector
