/*
 * Checks how the number of processors a process may use is worked out from control group quotas,
 * the affinity mask and a fallback. The quota rows run on made-up systems: a map of paths to text
 * is turned into a reader function and handed to cgroupCpuQuota, so their results do not depend on
 * the machine. usableCpus is tried on plain numbers. affinityCpus and readSystemFile are tried on
 * the real kernel and on real files, so those tests compare with what the system reports or with
 * files they have just written.
 */
#include "os/cpu_limits.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace rl::host {
namespace {

// The files of a made-up system: path to text; any other path is missing.
using Files = std::map<std::string, std::string>;

// The reader holds a reference, not a copy, so the map must outlive it; the quota test passes maps
// from kQuotaCases, which last for the whole run.
FileReader readerOf(const Files& files) {
  return [&files](const std::string& path) -> std::optional<std::string> {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
}

// One made-up system and the answer expected from it; nullopt in processors means that no quota
// applies, which differs from a quota of any number.
struct QuotaCase {
  const char* what;
  Files files;
  std::optional<int> processors;
};

// The expected number is quota over period, rounded up: 150000 / 100000 = 1.5 gives 2, 450000 /
// 100000 = 4.5 gives 5, and 50000 / 100000 = 0.5 gives 1 rather than 0. Along a group's path the
// smallest limit wins: 8 at /a/b/c, none at /a/b and 3 at /a give 3.
const std::vector<QuotaCase> kQuotaCases = {
    {"v2: a quota and period in the group's cpu.max, rounded up",
     {{"/proc/self/cgroup", "0::/user.slice/run-7.scope\n"},
      {"/sys/fs/cgroup/user.slice/run-7.scope/cpu.max", "150000 100000\n"}},
     2},
    {"v2: max is no limit",
     {{"/proc/self/cgroup", "0::/user.slice\n"}, {"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
     std::nullopt},
    {"v2: a group above is tighter than the process's own",
     {{"/proc/self/cgroup", "0::/a/b/c\n"},
      {"/sys/fs/cgroup/a/b/c/cpu.max", "800000 100000\n"},
      {"/sys/fs/cgroup/a/b/cpu.max", "max 100000\n"},
      {"/sys/fs/cgroup/a/cpu.max", "300000 100000\n"}},
     3},
    {"v2 in a container: the group's path is hidden, its files are at the mount",
     {{"/proc/self/cgroup", "0::/\n"}, {"/sys/fs/cgroup/cpu.max", "200000 100000\n"}},
     2},
    {"v2 beside v1, at unified/",
     {{"/proc/self/cgroup", "1:cpu:/\n0::/job\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"},
      {"/sys/fs/cgroup/unified/job/cpu.max", "100000 100000\n"}},
     1},
    {"v1: quota over period of the cpu controller's group",
     {{"/proc/self/cgroup", "4:memory:/x\n3:cpu,cpuacct:/docker/f00\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/docker/f00/cpu.cfs_quota_us", "450000\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/docker/f00/cpu.cfs_period_us", "100000\n"}},
     5},
    {"v1: the controllers mounted at cpu/",
     {{"/proc/self/cgroup", "3:cpu,cpuacct:/\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "50000\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
     1},
    {"v1: a quota of -1 is no limit",
     {{"/proc/self/cgroup", "1:cpu:/\n2:cpuacct:/\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    {"v1: a controller merely named like cpu does not count",
     {{"/proc/self/cgroup", "3:cpuset:/\n"},
      {"/sys/fs/cgroup/cpuset/cpu.cfs_quota_us", "100000\n"},
      {"/sys/fs/cgroup/cpuset/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    {"no /proc/self/cgroup", {}, std::nullopt},
    {"no controller files", {{"/proc/self/cgroup", "0::/a\n"}}, std::nullopt},
    {"files that are not numbers, or a zero period",
     {{"/proc/self/cgroup", "0::/a\n3:cpu:/\n"},
      {"/sys/fs/cgroup/a/cpu.max", "lots 100000\n"},
      {"/sys/fs/cgroup/cpu.max", "100000\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "100000\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "0\n"}},
     std::nullopt},
    {"lines that are not cgroup lines are passed over",
     {{"/proc/self/cgroup", "garbage\n\n0::/a\n"}, {"/sys/fs/cgroup/a/cpu.max", "100000 50000"}},
     2},
};

TEST(CpuLimits, TheTightestControlGroupQuotaCountsRoundedUpToWholeProcessors) {
  for (const QuotaCase& c : kQuotaCases)
    EXPECT_EQ(cgroupCpuQuota(readerOf(c.files)), c.processors) << c.what;
}

TEST(CpuLimits, TheUsableProcessorsAreTheAffinityMaskCutToTheQuota) {
  struct Case {
    int affinity;
    std::optional<int> quota;
    int fallback, usable;
  };
  // A mask count of 0 brings in the fallback, the quota can lower the result but not raise it, and
  // the result is at least 1. So {15, 4, 15} gives 4, {2, 8, 15} stays at 2, {0, 3, 15} starts
  // from 15 and is cut to 3, and {0, none, 0} gives 1.
  const std::vector<Case> cases = {
      {2, std::nullopt, 15, 2}, {0, std::nullopt, 15, 15}, {15, 4, 15, 4},
      {2, 8, 15, 2},            {0, 3, 15, 3},             {0, std::nullopt, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(usableCpus(c.affinity, c.quota, c.fallback), c.usable)
        << c.affinity << " in the mask, fallback " << c.fallback;
}

// As taskset does to a whole process, on this thread alone.
TEST(CpuLimits, TheAffinityMaskIsCounted) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(affinityCpus(), CPU_COUNT(&before));
  // The one processor kept must come from the present mask: processor 0 may be outside it, and the
  // kernel refuses a mask with no processor the thread is allowed to use.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(affinityCpus(), 1);
  // Later tests run on this same thread, so the mask has to be put back; the check before it is an
  // EXPECT, which lets this line run even when the count is wrong.
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

TEST(CpuLimits, SystemFilesAreReadWholeAndMissingOnesAreNone) {
  const std::optional<std::string> own = readSystemFile("/proc/self/cgroup");
  ASSERT_TRUE(own.has_value());
  EXPECT_NE(own->find(':'), std::string::npos);
  EXPECT_EQ(readSystemFile("/no/such/file/here"), std::nullopt);
  // Longer than one read, with bytes of every value; an empty file; a folder
  // opens but cannot be read.
  testing::TempDir dir;
  std::string bytes;
  // 7 and 256 share no factor, so the values run through all 256 before they repeat. The first
  // byte is already zero, so a read that stopped at a NUL would return nothing.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7 % 256);
  testing::writeFile(dir.file("long"), bytes);
  testing::writeFile(dir.file("empty"), "");
  EXPECT_EQ(readSystemFile(dir.file("long")), bytes);
  // An empty file is an empty string, not nullopt, so a caller can tell it from a missing one.
  EXPECT_EQ(readSystemFile(dir.file("empty")), std::string());
  EXPECT_EQ(readSystemFile(dir.path()), std::nullopt);
}

}  // namespace
}  // namespace rl::host
