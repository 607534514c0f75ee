// The one state record of a run: the answers that carry over from question
// to question, pass to pass and problem to problem. It exists for the whole
// run, starts all zero (names all NUL) and is never cleared between
// problems: a field that a problem does not set keeps what an earlier
// problem left in it, and an answer read list-directed keeps what the field
// held when the answer leaves it out. Results that every step makes afresh
// before it uses them (GH and its roots, closed-loop poles, the plot window,
// the key that ends a pass) are not kept here; the steps return them.
//
// Arrays are 0-based: slot i of a list (counted from 1) is index i-1.
#pragma once

#include <array>
#include <cstdint>

#include "numerics/polynomial.h"
#include "plot/screen_mode.h"
#include "problem/gain_sweep.h"
#include "problem/problem.h"
#include "textio/line_source.h"

namespace rl::dialogue {

using numerics::kSlots;
using numerics::Polynomial;

// Indices into RunState::entryCounts, in the order the counts are asked.
enum EntryCount : int {
  kRealZerosG,
  kZeroPairsG,
  kRealPolesG,
  kPolePairsG,
  kRealZerosH,
  kZeroPairsH,
  kRealPolesH,
  kPolePairsH,
};

using problem::kTypedGDen;
using problem::kTypedGNum;
using problem::kTypedHDen;
using problem::kTypedHNum;
using problem::TypedPolynomial;
using problem::TypedRoots;

struct RunState {
  // Start-up answers and what the display mode selects.
  std::int16_t displayModeAnswer = 0;
  plot::ScreenMode screenMode{};
  std::int16_t leftColumn = 0, rightColumn = 0, bottomRow = 0, topRow = 0;
  std::int16_t gridColour = 0;
  std::int16_t markerColour = 0;  // open-loop pole and zero markers
  std::int16_t locusColour = 0;

  // Where listings go: 0 nowhere, 1 printer, 2 disk listing file; the value
  // is also the unit the listing is written to.
  std::int16_t outputDestination = 0;
  // The file names hold a whole typed line, so the file named is the file
  // written.
  std::array<char, textio::kLongestTypedLine> listingFileName{};
  bool listingFileOpen = false;

  std::int16_t problemSource = 0;  // 1 keyboard, anything else a problem file
  std::array<char, textio::kLongestTypedLine> problemFileName{};
  std::int16_t formAnswer = 0;   // form of G(s), then reused for H(s)
  std::array<char, 1> answer{};  // the last yes/no answer

  // G(s) and H(s) as entered or loaded, with the roots typed for them.
  problem::Problem problem;

  // Problem entry work arrays, shared by every factored polynomial in turn.
  std::array<float, kSlots> entryRealRoots{};
  std::array<float, kSlots> entryPairRe{}, entryPairIm{};
  std::array<float, 2> typedPair{};
  std::array<std::int16_t, 8> entryCounts{};

  // The gain term a factored numerator's answer keeps when it leaves the
  // gain out: the last gain term entered, or the last gain a plot pass
  // swept, whichever came later. A gain term lives on only inside the
  // numerator coefficients; a pass sweeps its own gain and leaves its last
  // one here.
  float lastGain = 0;

  // The gain sweep's answers.
  problem::GainSweep sweep;

  bool plotPassDone = false;  // a plot pass of the current problem has run

  // The tops of the last pass's axes: a manual scale whose maximum answer
  // is left out keeps the top the axis had.
  float xTop = 0, yTop = 0;
};

}  // namespace rl::dialogue
