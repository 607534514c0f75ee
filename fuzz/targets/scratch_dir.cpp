/*
 * Hands out one folder through a function-local static whose constructor makes it and whose
 * destructor deletes it; emptying uses the same accessor, so it too can create the folder.
 */
#include "scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace rl::fuzz {

namespace {

namespace fs = std::filesystem;

class ScratchDir {
 public:
  ScratchDir() {
    // The problem-file name field holds 60 characters: keep the path short.
    std::string base = "/tmp";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    // The suffix adds 15 characters, so a 30-character base gives 45 and leaves 15 for a name such
    // as /problem.txt.
    if (!ec && tmp.string().size() <= 30) base = tmp.string();
    std::string pattern = base + "/rl-fuzz-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& scratchDir() {
  static const ScratchDir dir;  // once per process, removed at exit
  return dir.path();
}

void emptyScratchDir() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratchDir(), ec)) {
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace rl::fuzz
