// Decides cheaply whether a live view is due for a redraw: tick() counts
// calls and reads the clock only every `stride`th one. A frame that took
// long stretches the wait before the next one to eight times its cost, so
// drawing never takes more than about a ninth of the time, however slow the
// window system or the terminal is.
#pragma once

#include <algorithm>
#include <chrono>

namespace rl::host {

class RefreshPacer {
 public:
  using Clock = std::chrono::steady_clock;
  RefreshPacer(std::chrono::milliseconds interval, unsigned stride)
      : base_(interval), interval_(interval), stride_(stride == 0 ? 1 : stride) {}
  // One call per sweep point: true when a frame is due.
  bool tick() {
    if (++calls_ % stride_ != 0) return false;
    return dueNow();
  }
  // Reads the clock: true when the wait since the last frame has passed.
  bool dueNow() const { return Clock::now() - last_ >= interval_; }
  // A frame that began at `start` has just been drawn.
  void framed(Clock::time_point start) {
    last_ = Clock::now();
    interval_ = std::max<Clock::duration>(base_, 8 * (last_ - start));
  }
  // Nothing was drawn, but the next check waits a whole interval again.
  void skipped() { last_ = Clock::now(); }

 private:
  Clock::duration base_;
  Clock::duration interval_;
  unsigned stride_;
  unsigned calls_ = 0;
  Clock::time_point last_{};
};

}  // namespace rl::host
