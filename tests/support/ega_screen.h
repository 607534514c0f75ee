// The EGA screen as display-mode answer 1 leaves it, for tests and
// benchmarks that start a plot pass without going through the questions.
#pragma once

#include "dialogue/run_state.h"

namespace rl::testing {

// Screen mode 16 and the plot rectangle on it.
inline void useEgaPlotArea(dialogue::RunState& st) {
  st.displayModeAnswer = 1;
  st.screenMode = plot::ScreenMode::SixteenColour640x350;
  st.leftColumn = 40;
  st.rightColumn = 600;
  st.bottomRow = 20;
  st.topRow = 340;
}

// The grid, pole-and-zero marker and locus colours of that screen.
inline void useEgaColours(dialogue::RunState& st) {
  st.gridColour = 7;
  st.markerColour = 13;
  st.locusColour = 14;
}

}  // namespace rl::testing
