// A picture file is replaced whole or not at all: the old picture stays
// when the write fails, a target that is not a regular file is refused, and
// no temporary file is ever left behind.
#include "os/picture_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_size_cap.h"
#include "support/run_program.h"
#include "support/non_regular_targets.h"

namespace rl::host {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeCap;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Sorted because a directory is listed in no set order; comparing the whole list also shows up any
// stray temporary file.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PictureFile, WritesANewFileAndReplacesAnOldOneWhole) {
  TempDir dir;
  const std::string target = dir.file("plot.svg");
  // An empty string means success; any other result is the error text.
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
  // Declared outside the block so that the cap is lifted before the results are checked, and only
  // the write under test meets it.
  std::string error;
  {
    FileSizeCap cap(4096);
    // 100000 bytes against a cap of 4096: the write cannot complete, and the error is the system's
    // text for a file over the size limit.
    error = writePictureFile(target, std::string(100000, 'x'));
  }
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(readFile(target), "old picture");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plot.pdf"});
}

TEST(PictureFile, RefusesWhatIsNotARegularFileAndLeavesItAlone) {
  for (const testing::NonRegularTarget& c :
       {testing::kFullDiskDevice, testing::kFolder, testing::kLinkToNothing}) {
    TempDir dir;
    const std::string target = dir.file("plot.svg");
    // A target that could not be made is passed over, not counted as a failure.
    if (!testing::madeAt(c, target)) continue;
    EXPECT_NE(writePictureFile(target, "picture"), "") << c.name;
    EXPECT_TRUE(c.intact(target)) << c.name;
    // The target's name must still be the only one in the folder, so a refusal may not leave a
    // temporary file either.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plot.svg"}) << c.name;
  }
  EXPECT_EQ(writePictureFile("/nonexistent-folder/plot.svg", "x"), "No such file or directory");
}

TEST(PictureFile, WritesThroughALinkToTheFileItNames) {
  TempDir dir;
  writeFile(dir.file("real.svg"), "old");
  // The link's text is relative, so it is resolved from the link's own folder, not from the
  // working directory.
  fs::create_symlink("real.svg", dir.file("link.svg"));
  ASSERT_EQ(writePictureFile(dir.file("link.svg"), "new"), "");
  // Renaming a new file over the link would turn it into a regular file and leave "old" in
  // real.svg; this check and the next catch both.
  EXPECT_TRUE(fs::is_symlink(dir.file("link.svg")));
  EXPECT_EQ(readFile(dir.file("real.svg")), "new");
}

}  // namespace
}  // namespace rl::host
