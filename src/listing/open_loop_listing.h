// The open-loop report's lines: GH's coefficients and its zeros and poles as
// every listing shows them (tidied), ended by a line of asterisks.
#pragma once

#include "problem/open_loop.h"
#include "textio/record_text.h"

namespace rl::listing {

textio::RecordText openLoopListing(const problem::OpenLoop& gh);

}  // namespace rl::listing
