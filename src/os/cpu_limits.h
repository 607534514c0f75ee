// How many processors this process may keep busy at once: those of its
// affinity mask (taskset, a container's cpuset), fewer when the CPU
// controller of its control group grants less time than that (cgroup v2
// cpu.max, v1 cpu.cfs_quota_us over cpu.cfs_period_us).
//
// The control group's files are read through a FileReader, so that a test
// hands in the files of a made-up system instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rl::host {

// The whole text of the file at `path`; nullopt when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

// Reads the running system's files.
std::optional<std::string> readSystemFile(const std::string& path);

// The processors a control-group quota allows, rounded up (1.5 processors'
// worth of time keeps 2 busy part of the time); nullopt when no quota limits
// the process. `reader` is asked for /proc/self/cgroup and the controller's
// files of the process's group and of each group above it: the tightest
// quota of them counts.
std::optional<int> cgroupCpuQuota(const FileReader& reader);

// The processors of this process's affinity mask; 0 when it cannot be had.
int affinityCpus();

// The smaller of the two; `affinity` 0 means unknown, then `fallback`.
int usableCpus(int affinity, std::optional<int> quota, int fallback);

}  // namespace rl::host
