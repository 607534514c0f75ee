// The one scratch folder of a fuzzing process: made under the system's
// temporary folder on first use and removed, with everything in it, when the
// process ends. Targets that make files keep them here and empty it between
// inputs.
#pragma once

#include <string>

namespace rl::fuzz {

// The folder's absolute path (short enough for the program's name fields).
const std::string& scratchDir();

// Removes everything inside the folder, keeping the folder.
void emptyScratchDir();

}  // namespace rl::fuzz
