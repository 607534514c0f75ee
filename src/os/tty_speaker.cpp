/*
 * Rings the terminal's bell through a descriptor that is opened at the first beep and kept until
 * destruction.
 */
#include "os/tty_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace rl::host {

TtySpeaker::TtySpeaker(std::string terminalPath, std::chrono::milliseconds tone)
    : path_(std::move(terminalPath)), tone_(tone) {}

TtySpeaker::~TtySpeaker() {
  if (fd_ >= 0) close(fd_);
}

void TtySpeaker::beep() {
  if (!opened_) {
    // Set before the attempt, so that a failed open is not tried again by later beeps.
    opened_ = true;
    fd_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd_ < 0) return;
  ssize_t n;
  do {
    n = write(fd_, "\a", 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1 && tone_.count() > 0) std::this_thread::sleep_for(tone_);
}

}  // namespace rl::host
