// Design by the root locus as a step of the dialogue (--design): once per
// problem, after the open-loop report, the design block on the listing unit
// and, when a file is named, the compensated loop saved as a problem file.
#pragma once

#include <optional>
#include <string>

#include "design/root_locus_design.h"

namespace rl::dialogue {

struct DesignRequest {
  design::Target target;
  std::optional<design::ErrorRequirement> requirement;
  // The problem file of the least-gain design's loop; a %d in it becomes the
  // problem's number, else each problem's file replaces the last.
  std::optional<std::string> file;
};

// The name of the design file for the problem numbered `problem`.
std::string designFileName(const std::string& pattern, int problem);

}  // namespace rl::dialogue
