// How long a record a layout can take in: the widest line its fields reach
// between two record ends, groups and repeat counts expanded. A read keeps
// no more of a disk-file line than this, so an endless line costs bounded
// memory.
#pragma once

#include <cstddef>
#include <optional>

#include "textio/layout.h"

namespace rl::textio {

// The widest record `layout` takes in, in characters; nullopt when a field's
// width depends on its item (A without a width) or passes a million.
std::optional<std::size_t> widestRecord(const Layout& layout);

}  // namespace rl::textio
