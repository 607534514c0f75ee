// Editing of single fields: integers and reals written into a field of w
// positions, and the text of one input field (or one list-directed value)
// read as an integer or a real. Pure functions over characters, so every
// rule can be tested, and fuzzed, without a unit.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/errors.h"

namespace rl::textio {

// Iw: writes exactly w characters to out (right-justified, or w asterisks).
void formatInteger(char* out, int w, std::int16_t value);

// Ew.d: writes exactly w characters to out. The value's exact decimal
// expansion is rounded half up to min(d, 7) significant digits, digits
// beyond the 7th are 0; the form is [-].ddddE±xx. A non-finite value, or a
// result wider than w, gives w asterisks.
void formatReal(char* out, int w, int d, float value);

// Ew.d with the same bytes as formatReal, quicker for the magnitudes a
// listing mostly shows (about 1.0E-10 to 8.0E+06 with d at most 7): their
// digits come from one 64-bit product. Every other value is formatReal's.
void formatRealQuick(char* out, int w, int d, float value);

struct IntResult {
  std::int16_t value = 0;
  ErrorCode error{};
  bool ok = true;
};
struct RealResult {
  float value = 0;
  ErrorCode error{};
  bool ok = true;
};

// The characters of one Iw field (blanks and tabs ignored): an optional
// sign and decimal digits, base#digits (base 2 to 36) or #hexdigits.
// Nothing at all is 0. `allowEmpty` false makes nothing a fault (list-directed).
IntResult parseInteger(std::string_view field, bool allowEmpty = true);

// The characters of one Ew.d field (blanks and tabs ignored): sign, digits
// with an optional point, optional exponent (E or D with optional sign, or a
// sign alone). Without a point the last `impliedDecimals` digits are
// decimals. A blank field is 0 unless `allowEmpty` is false.
RealResult parseReal(std::string_view field, int impliedDecimals, bool allowEmpty = true);

}  // namespace rl::textio
