// A picture file is replaced whole or not at all: the old picture stays
// when the write fails, a target that is not a regular file is refused, and
// no temporary file is ever left behind.
#include "os/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/file_size_cap.h"
#include "support/run_program.h"

namespace rl::host {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeCap;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PictureFile, WritesANewFileAndReplacesAnOldOneWhole) {
  TempDir dir;
  const std::string target = dir.file("plot.svg");
  ASSERT_EQ(writePictureFile(target, "first"), "");
  EXPECT_EQ(readFile(target), "first");
  ASSERT_EQ(writePictureFile(target, "second, longer"), "");
  EXPECT_EQ(readFile(target), "second, longer");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plot.svg"});
}

// A full disk, met halfway through the bytes.
TEST(PictureFile, AFailedWriteKeepsTheOldPictureAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir.file("plot.pdf");
  writeFile(target, "old picture");
  std::string error;
  {
    FileSizeCap cap(4096);
    error = writePictureFile(target, std::string(100000, 'x'));
  }
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(readFile(target), "old picture");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plot.pdf"});
}

TEST(PictureFile, RefusesWhatIsNotARegularFileAndLeavesItAlone) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here
    std::function<bool(const std::string&)> intact;
  };
  const std::vector<Case> cases = {
      {"full-disk device node",
       [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
       [](const std::string& p) { return fs::is_character_file(fs::symlink_status(p)); }},
      {"folder", [](const std::string& p) { return fs::create_directory(p); },
       [](const std::string& p) { return fs::is_directory(fs::symlink_status(p)); }},
      {"link to nothing", [](const std::string& p) { return symlink("gone", p.c_str()) == 0; },
       [](const std::string& p) { return fs::is_symlink(fs::symlink_status(p)); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string target = dir.file("plot.svg");
    if (!c.make(target)) {
      std::cout << "skipped (cannot be made here): " << c.name << "\n";
      continue;
    }
    EXPECT_NE(writePictureFile(target, "picture"), "") << c.name;
    EXPECT_TRUE(c.intact(target)) << c.name;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plot.svg"}) << c.name;
  }
  EXPECT_EQ(writePictureFile("/nonexistent-folder/plot.svg", "x"), "No such file or directory");
}

TEST(PictureFile, WritesThroughALinkToTheFileItNames) {
  TempDir dir;
  writeFile(dir.file("real.svg"), "old");
  fs::create_symlink("real.svg", dir.file("link.svg"));
  ASSERT_EQ(writePictureFile(dir.file("link.svg"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.svg")));
  EXPECT_EQ(readFile(dir.file("real.svg")), "new");
}

}  // namespace
}  // namespace rl::host
