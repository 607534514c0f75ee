// The one state record of a run. It exists for the whole run, starts all
// zero (names all NUL) and is never cleared between problems: a field that a
// problem does not set keeps what an earlier problem left in it.
//
// Arrays are 0-based: slot i of a list (counted from 1) is index i-1.
#pragma once

#include <array>
#include <cstdint>

#include "numerics/polynomial.h"
#include "plot/screen_mode.h"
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

// The roots of one polynomial as the person typed them in factored form,
// kept for the sketching rules, which start from them rather than from the
// rounded coefficients they were multiplied out into. `typed` is set by a
// factored entry (and by unity feedback, which has no roots) and cleared by
// an unfactored entry and by loading a problem.
struct TypedRoots {
  bool typed = false;
  std::int16_t reals = 0, pairs = 0;
  std::array<float, kSlots> real{}, pairRe{}, pairIm{};
};

// Indices into RunState::typedRoots.
enum TypedPolynomial : int { kTypedGNum, kTypedGDen, kTypedHNum, kTypedHDen };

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
  std::int16_t listingFileOpen = 0;

  std::int16_t problemSource = 0;  // 1 keyboard, anything else a problem file
  std::array<char, textio::kLongestTypedLine> problemFileName{};
  std::int16_t formAnswer = 0;   // form of G(s), then reused for H(s)
  std::array<char, 1> answer{};  // the last yes/no answer

  Polynomial gNum, gDen, hNum, hDen;
  Polynomial ghNum, ghDen;  // the open loop G(s)H(s)
  Polynomial closedLoop;    // characteristic polynomial of the current gain

  // Roots of the polynomial solved last; slot i of both is root i.
  std::array<float, kSlots> rootRe{}, rootIm{};
  // Coefficients handed to the root finder, constant term first, and their
  // imaginary parts (always 0).
  std::array<float, kSlots> finderRe{}, finderIm{};

  // Problem entry work arrays, shared by every factored polynomial in turn.
  std::array<float, kSlots> entryRealRoots{};
  std::array<float, kSlots> entryPairRe{}, entryPairIm{};
  std::array<float, 2> typedPair{};
  std::array<std::int16_t, 8> entryCounts{};
  std::array<TypedRoots, 4> typedRoots{};  // G num, G den, H num, H den

  // The gain term of the last factored entry; the same field is then the
  // current gain of the sweep, so a gain term lives on only inside the
  // numerator coefficients.
  float currentGain = 0;

  // Gain sweep: before each point the current gain becomes
  // (current gain + increment) x multiplier.
  float initialGain = 0, increment = 0, multiplier = 0;
  std::int16_t points = 0;

  // Extent of the open-loop zeros and poles, for the plot scale.
  float lowestReal = 0, highestReal = 0, highestImag = 0;

  std::int16_t firstPassFlag = 0;

  // Axis scales of the plot pass.
  float xMin = 0, xMax = 0, xStep = 0;
  float yMin = 0, yMax = 0, yStep = 0;
  std::int16_t xDecimals = 0, yDecimals = 0;

  // Closed-loop poles of one gain that lie inside the plot window.
  std::array<float, kSlots> windowX{}, windowY{};
  std::int16_t windowCount = 0;

  // The key that ended a plot pass.
  std::int16_t keyKind = 0, keyCode = 0;
};

}  // namespace rl::dialogue
