// List-directed (free-form) input: values separated by commas, blanks, tabs
// or line ends; null values (",,", a leading comma, "r*"); repeats
// ("r*value"); a slash ends the read. Integers take the Iw forms, reals the
// Ew.d forms without implied decimals, character items an apostrophe string
// ('' for one apostrophe). A complex constant "(re, im)" is recognised as a
// value and is of the wrong form for every item.
//
// Each element of an array section is one item: a null value leaves just
// that element as it was and the next value goes to the next element.
#pragma once

#include <span>

#include "textio/items.h"
#include "textio/line_source.h"

namespace rl::textio {

// Reads values for the items from lines of `src`, starting with a fresh
// line; the rest of the last line used is dropped. Throws IoError.
void readListDirected(LineSource& src, std::span<const InItem> items);

}  // namespace rl::textio
