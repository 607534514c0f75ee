// How many threads a long sweep may use to find closed-loop poles: the
// processors the process may use (its affinity mask and its control group's
// CPU quota, see os/cpu_limits.h), or RL_THREADS when it is set to a whole
// number from 1 to kMaxThreads (1: every gain on the drawing thread, one at a
// time). How many of them a sweep starts depends on its work as well (see
// dialogue/closed_loop_source.h).
#pragma once

#include <string>

namespace rl::app {

inline constexpr int kMaxThreads = 256;

struct ThreadCount {
  int threads = 1;
  std::string warning;  // one line for standard error when the setting was refused
};

// `setting`: the value of RL_THREADS, null when unset. `usable`: the
// processors the process may use, 0 when unknown.
ThreadCount threadCount(const char* setting, unsigned usable);

}  // namespace rl::app
