// A picture file replaced whole: the bytes go to a temporary file in the
// target's folder, which is renamed over the target only once every byte is
// written, so a failure (a full disk, a size limit) leaves the old picture
// as it was. A symbolic link is written through to the regular file it
// names; anything else at the target (a folder, a device, a pipe, a link to
// nothing) is refused and left alone. Every picture format the program
// writes (PNG, SVG, PDF) goes through here.
#pragma once

#include <string>
#include <string_view>

namespace rl::host {

// Writes bytes as the file at path. Returns "" on success, otherwise what
// went wrong in a few words ("not a regular file", "No space left on
// device"). The only file ever removed is the temporary one. Never throws.
std::string writePictureFile(const std::string& path, std::string_view bytes) noexcept;

}  // namespace rl::host
