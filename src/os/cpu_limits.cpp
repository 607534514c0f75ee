#include "os/cpu_limits.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <vector>

namespace rl::host {
namespace {

constexpr std::string_view kCgroupRoot = "/sys/fs/cgroup";

// One line of /proc/self/cgroup: "hierarchy:controllers:path".
struct GroupLine {
  std::string controllers;
  std::string path;
};

std::vector<GroupLine> groupLines(std::string_view text) {
  std::vector<GroupLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    lines.push_back({std::string(line.substr(first + 1, second - first - 1)),
                     std::string(line.substr(second + 1))});
  }
  return lines;
}

bool namesController(std::string_view controllers, std::string_view wanted) {
  while (!controllers.empty()) {
    const std::size_t comma = controllers.find(',');
    if (controllers.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) break;
    controllers.remove_prefix(comma + 1);
  }
  return false;
}

// The folder of the group `path` under `mount`, then each folder above it up
// to the mount itself. A process in a container whose group namespace hides
// the path sees the mount as its own group, which the walk reaches last.
std::vector<std::string> foldersUpFrom(const std::string& mount, std::string path) {
  std::vector<std::string> folders;
  while (!path.empty() && path.back() == '/') path.pop_back();
  for (;;) {
    folders.push_back(mount + path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) break;
    path.erase(slash);
  }
  return folders;
}

std::optional<long long> wholeNumber(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Processors' worth of time: quota over period, rounded up; nullopt for no
// limit (a quota that is negative, "max", or not a number).
std::optional<int> processorsFor(std::optional<long long> quota, std::optional<long long> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  const long long whole = (*quota + *period - 1) / *period;
  return static_cast<int>(std::clamp(whole, 1LL, 1LL << 20));
}

// cgroup v2: cpu.max holds "QUOTA PERIOD", QUOTA "max" for none.
std::optional<int> unifiedQuota(const FileReader& reader, const std::string& folder) {
  const std::optional<std::string> text = reader(folder + "/cpu.max");
  if (!text) return std::nullopt;
  const std::size_t blank = text->find(' ');
  if (blank == std::string::npos) return std::nullopt;
  return processorsFor(wholeNumber(std::string_view(*text).substr(0, blank)),
                       wholeNumber(std::string_view(*text).substr(blank + 1)));
}

// cgroup v1: cpu.cfs_quota_us (-1 for none) over cpu.cfs_period_us.
std::optional<int> legacyQuota(const FileReader& reader, const std::string& folder) {
  const std::optional<std::string> quota = reader(folder + "/cpu.cfs_quota_us");
  const std::optional<std::string> period = reader(folder + "/cpu.cfs_period_us");
  if (!quota || !period) return std::nullopt;
  return processorsFor(wholeNumber(*quota), wholeNumber(*period));
}

void keepTighter(std::optional<int>& tightest, std::optional<int> found) {
  if (found && (!tightest || *found < *tightest)) tightest = found;
}

}  // namespace

// Read with the descriptor calls alone: nothing else in the program uses a
// file stream, and one would set up the stream library's locale at every
// start for these few small files.
std::optional<std::string> readSystemFile(const std::string& path) {
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

std::optional<int> cgroupCpuQuota(const FileReader& reader) {
  const std::optional<std::string> own = reader("/proc/self/cgroup");
  if (!own) return std::nullopt;
  std::optional<int> tightest;
  const std::string root(kCgroupRoot);
  for (const GroupLine& line : groupLines(*own)) {
    if (line.controllers.empty()) {
      // The unified hierarchy, mounted at the root or, beside v1, at unified/.
      for (const std::string& mount : {root, root + "/unified"})
        for (const std::string& folder : foldersUpFrom(mount, line.path))
          keepTighter(tightest, unifiedQuota(reader, folder));
    } else if (namesController(line.controllers, "cpu")) {
      // The controllers' own mount, and cpu/ when that is another name for it.
      std::vector<std::string> mounts{root + "/" + line.controllers};
      if (mounts.front() != root + "/cpu") mounts.push_back(root + "/cpu");
      for (const std::string& mount : mounts)
        for (const std::string& folder : foldersUpFrom(mount, line.path))
          keepTighter(tightest, legacyQuota(reader, folder));
    }
  }
  return tightest;
}

int affinityCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

int usableCpus(int affinity, std::optional<int> quota, int fallback) {
  int cpus = affinity > 0 ? affinity : fallback;
  if (quota) cpus = std::min(cpus, *quota);
  return std::max(cpus, 1);
}

}  // namespace rl::host
