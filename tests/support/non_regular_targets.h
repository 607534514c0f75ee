// What may stand where a test asks for a file to be written and is not a
// regular file: each with how to make it and how to tell that it is still
// there as it was made. A target that cannot be made here (a device node
// without the right to make one) is said and passed over.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace rl::testing {

struct NonRegularTarget {
  const char* name;
  bool (*make)(const std::string&);    // false: cannot be made here
  bool (*intact)(const std::string&);  // still there, as made
};

inline const NonRegularTarget kFolder{
    "folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; },
    [](const std::string& p) {
      return std::filesystem::is_directory(std::filesystem::symlink_status(p));
    }};

// /dev/full's device: every write to it fails with ENOSPC.
inline const NonRegularTarget kFullDiskDevice{
    "full-disk device node",
    [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
    [](const std::string& p) {
      struct stat st {};
      return lstat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 7);
    }};

inline const NonRegularTarget kNamedPipe{
    "named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0666) == 0; },
    [](const std::string& p) {
      return std::filesystem::is_fifo(std::filesystem::symlink_status(p));
    }};

inline const NonRegularTarget kLinkToNothing{
    "link to nothing", [](const std::string& p) { return symlink("missing", p.c_str()) == 0; },
    [](const std::string& p) {
      return std::filesystem::is_symlink(std::filesystem::symlink_status(p));
    }};

// Makes the target at path; when it cannot be made here, says so and
// gives false.
inline bool madeAt(const NonRegularTarget& t, const std::string& path) {
  if (t.make(path)) return true;
  std::cout << "skipped (cannot be made here): " << t.name << "\n";
  return false;
}

}  // namespace rl::testing
