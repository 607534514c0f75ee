// The gains of interest and suggested sweep that --sketch lists at the end of
// the rules block come from the traced locus; tests of the rest of the block
// take them out with this.
#pragma once

#include <string>

namespace rl::testing {

// The block (or listing) without its "GAINS OF INTEREST" part and the
// "SUGGESTED SWEEP" line after it, as written to a listing file.
inline std::string withoutGainAdvice(std::string block) {
  const auto from = block.find("     \r\n  GAINS OF INTEREST\r\n");
  if (from == std::string::npos) return block;
  const auto sweep = block.find("  SUGGESTED SWEEP", from);
  if (sweep == std::string::npos) return block;
  const auto end = block.find("\r\n", sweep);
  const auto to = end == std::string::npos ? block.size() : end + 2;
  return block.erase(from, to - from);
}

}  // namespace rl::testing
