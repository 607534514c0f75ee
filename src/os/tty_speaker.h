// The speaker tone on a modern machine: the terminal's bell. The BEL goes to
// the controlling terminal itself, never into standard output, which may be
// a transcript file.
#pragma once

#include <chrono>
#include <string>

#include "seams/keyboard.h"

namespace rl::host {

class TtySpeaker : public seams::Speaker {
 public:
  // `terminalPath` is opened on the first beep; when it cannot be opened
  // (no controlling terminal) every beep is silent and changes nothing.
  // `tone` is how long a beep takes to return after ringing the bell.
  explicit TtySpeaker(std::string terminalPath = "/dev/tty",
                      std::chrono::milliseconds tone = std::chrono::milliseconds(100));
  ~TtySpeaker() override;
  TtySpeaker(const TtySpeaker&) = delete;
  TtySpeaker& operator=(const TtySpeaker&) = delete;

  // Writes one BEL without ever blocking on the terminal (a bell that cannot
  // be written at once is dropped), then holds for the tone's length.
  void beep() override;

 private:
  std::string path_;
  std::chrono::milliseconds tone_;
  bool opened_ = false;
  int fd_ = -1;
};

}  // namespace rl::host
