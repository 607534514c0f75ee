// The lines one gain's closed-loop poles are listed in, a function of the
// gain and the poles alone, so that workers formatting the blocks of later
// gains ahead of the sweep write what the sweep would.
#pragma once

#include "problem/roots.h"
#include "textio/record_text.h"

namespace rl::listing {

// The records of one gain's block: the gain, the two headings and one line
// per closed-loop pole, tidied as every listing shows them, with the damping
// columns when `sketch`.
void formatClosedLoopBlock(float gain, const problem::Roots& poles, bool sketch,
                           textio::RecordText& block);

}  // namespace rl::listing
