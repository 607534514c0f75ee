// One of examples/'s problems run as a user would: its problem file and
// scripted answers (NAME.dat, NAME.in) copied into a folder of the test's
// own, and the built program run there on the answers with the options given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace rl::testing {

inline const std::filesystem::path kExampleFolder =
    std::filesystem::path(RL_SOURCE_DIR) / "examples";

// Copies examples/NAME.dat and examples/NAME.in into `folder`.
inline void copyExample(const std::string& name, const std::string& folder) {
  for (const char* ext : {".dat", ".in"})
    std::filesystem::copy_file(kExampleFolder / (name + ext),
                               std::filesystem::path(folder) / (name + ext));
}

// The example's session, with `args` and extra environment entries.
struct ExampleSession {
  TempDir dir;
  ProgramRun result;
  ExampleSession(const std::string& example, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {}) {
    copyExample(example, dir.path());
    result = runProgram(RL_PROGRAM, args, readFile(dir.file(example + ".in")), dir.path(),
                        extraEnv);
  }
  std::string file(const std::string& name) const { return dir.file(name); }
};

// A command run through the shell with its output thrown away; true when it
// exits 0.
inline bool runQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace rl::testing
