// Points a file descriptor at /dev/null for the life of the object and puts
// the original back afterwards.
//
// For library calls that only probe (can a window be opened here?) and
// whose libraries write their own complaints straight to standard error;
// the program reports the outcome in its own words instead.
#pragma once

namespace rl::host {

class SilencedDescriptor {
 public:
  // Silences `fd`; when /dev/null or a copy of `fd` cannot be had, `fd`
  // stays as it was.
  explicit SilencedDescriptor(int fd);
  ~SilencedDescriptor();
  SilencedDescriptor(const SilencedDescriptor&) = delete;
  SilencedDescriptor& operator=(const SilencedDescriptor&) = delete;

 private:
  int fd_;
  int saved_ = -1;  // a copy of the original, -1 when nothing was silenced
};

}  // namespace rl::host
