// Files this process writes may grow to a given size while the object
// lasts; a write beyond it fails with EFBIG (SIGXFSZ is ignored meanwhile),
// as on a file system that refuses to grow the file.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace rl::testing {

class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit cap = saved_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  void (*previous_)(int);
  rlimit saved_{};
};

}  // namespace rl::testing
