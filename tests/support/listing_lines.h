// Listing text written out line by line, as a disk listing file holds it:
// every character of a line, then CR LF.
#pragma once

#include <initializer_list>
#include <string>

namespace rl::testing {

inline std::string lines(std::initializer_list<const char*> ls) {
  std::string s;
  for (const char* l : ls) s += std::string(l) + "\r\n";
  return s;
}

// The lines that close the open-loop report.
inline const std::string kAsterisks = lines({"  ", "", "  ****************", ""});

}  // namespace rl::testing
