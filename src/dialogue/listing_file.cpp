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
void Dialogue::toggleListingFile(std::span<const char> name, std::int16_t& openFlag) {
  textio::TextIO& io = svc_.io;
  if (openFlag == 0) {
    openFlag = 1;
    io.openUnit(kListingUnit, std::string_view(name.data(), name.size()), "UNKNOWN");
    // Listings are written from the first line on, also over an old file.
    io.rewindUnit(kListingUnit);
  } else {
    openFlag = 0;
    io.closeUnit(kListingUnit, "KEEP");
  }
}

}  // namespace rl::dialogue
