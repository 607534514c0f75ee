// How many threads a long sweep may use to find closed-loop poles: the
// machine's hardware threads, or RL_THREADS when it is set to a whole number
// from 1 to kMaxThreads (1: every gain on the drawing thread, one at a time).
#pragma once

#include <string>

namespace rl::app {

inline constexpr int kMaxThreads = 256;

struct ThreadCount {
  int threads = 1;
  std::string warning;  // one line for standard error when the setting was refused
};

// `setting`: the value of RL_THREADS, null when unset. `hardware`: the
// machine's hardware threads, 0 when unknown.
ThreadCount threadCount(const char* setting, unsigned hardware);

}  // namespace rl::app
