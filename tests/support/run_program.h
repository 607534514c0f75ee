// Runs the built program as a user would: a scripted standard input, a
// working folder of its own, and everything it writes captured.
#pragma once

#include <string>
#include <vector>

namespace rl::testing {

struct ProgramRun {
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
  int exitStatus = -1; // exit status, or 128 + signal number
  bool timedOut = false;
};

// Starts `program` with `args` in folder `cwd`, feeds it `input` on standard
// input (then end of input), and waits at most `timeoutSeconds` before
// killing it. Extra environment entries ("NAME=value") are added to a
// cleaned environment (no DISPLAY, so no window opens unless asked), in
// place of any entry of the same name.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, const std::string& cwd,
                      const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 60);

// A fresh empty folder under the system's temporary folder; removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace rl::testing
