#include <string_view>

#include "dialogue/dialogue.h"
#include "textio/textio.h"

namespace rl::dialogue {

namespace {
constexpr textio::Unit kListingUnit = 2;
}

// The name is the whole field; trailing blanks and NULs do not count, and a
// field with nothing else is a blank name, which the text I/O layer fills
// from the command line or by asking.
void Dialogue::toggleListingFile(std::span<const char> name, bool& open) {
  textio::TextIO& io = svc_.io;
  if (!open) {
    open = true;
    io.openUnit(kListingUnit, std::string_view(name.data(), name.size()), "UNKNOWN");
    // Listings are written from the first line on, also over an old file.
    io.rewindUnit(kListingUnit);
  } else {
    open = false;
    io.closeUnit(kListingUnit, "KEEP");
  }
}

}  // namespace rl::dialogue
