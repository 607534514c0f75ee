// The disk listing file on unit 2: opened for writing from its first line,
// closed and kept, with the name taken from the 20-character field.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/dialogue_rig.h"
#include "support/run_program.h"

namespace rl::testing {
namespace {

namespace fs = std::filesystem;

struct InTempFolder {
  InTempFolder() : previous(fs::current_path()) { fs::current_path(dir.path()); }
  ~InTempFolder() { fs::current_path(previous); }
  TempDir dir;
  fs::path previous;
};

// The name field as a read under A leaves it: the text, then blanks.
std::array<char, 20> nameField(std::string_view text) {
  std::array<char, 20> f;
  f.fill(' ');
  text.copy(f.data(), f.size());
  return f;
}

void writeLine(DialogueRig& rig, std::string_view text) {
  rig.io.writeFormatted(2, "A", {text});
}

TEST(ListingFileTest, OpenCreatesTheFileAndCloseKeepsWhatWasWritten) {
  InTempFolder here;
  DialogueRig rig("");
  auto name = nameField("list.txt");
  bool open = false;
  ASSERT_EQ(rig.run([&] { rig.dialogue.toggleListingFile(name, open); }), -1);
  EXPECT_TRUE(open);
  EXPECT_TRUE(fs::exists("list.txt"));
  writeLine(rig, "  GAIN");
  ASSERT_EQ(rig.run([&] { rig.dialogue.toggleListingFile(name, open); }), -1);
  EXPECT_FALSE(open);
  EXPECT_EQ(readFile("list.txt"), "  GAIN\r\n");
  EXPECT_EQ(rig.out.text, "");
}

const char* const kOldListing = "OLD LINE ONE\r\nOLD LINE TWO\r\n";

// Opens the listing file over an old one of two lines, lists `listed` and
// closes it again; the file's bytes then.
std::string relisted(std::initializer_list<std::string_view> listed) {
  InTempFolder here;
  writeFile("list.txt", kOldListing);
  DialogueRig rig("");
  auto name = nameField("list.txt");
  bool open = false;
  rig.run([&] {
    rig.dialogue.toggleListingFile(name, open);
    for (std::string_view line : listed) writeLine(rig, line);
    rig.dialogue.toggleListingFile(name, open);
  });
  return readFile("list.txt");
}

TEST(ListingFileTest, ReopenedFileIsWrittenFromItsFirstLineAgain) {
  // A written file ends where the writing ended.
  EXPECT_EQ(relisted({"  NEW"}), "  NEW\r\n");
}

TEST(ListingFileTest, OpeningAndClosingWithoutListingLeavesAnOldFileAsItWas) {
  EXPECT_EQ(relisted({}), kOldListing);
}

TEST(ListingFileTest, EmptyNameFieldTakesTheNextCommandLineWord) {
  InTempFolder here;
  DialogueRig rig("", {"word.txt", "other.txt"});
  std::array<char, 20> never{};  // all NUL: no name given in this run
  bool open = false;
  EXPECT_EQ(rig.run([&] { rig.dialogue.toggleListingFile(never, open); }), -1);
  EXPECT_TRUE(open);
  EXPECT_TRUE(fs::exists("word.txt"));
  EXPECT_FALSE(fs::exists("other.txt"));
}

TEST(ListingFileTest, EmptyNameFieldWithoutWordsAsksForTheName) {
  InTempFolder here;
  DialogueRig rig("\nasked.txt\n");
  auto blank = nameField("");
  bool open = false;
  EXPECT_EQ(rig.run([&] { rig.dialogue.toggleListingFile(blank, open); }), -1);
  const std::string question = "File name missing or blank - please enter file name\r\nUNIT 2? ";
  EXPECT_EQ(rig.out.text, question + question);
  EXPECT_TRUE(fs::exists("asked.txt"));
}

TEST(ListingFileTest, DeviceNameEndsTheRunAtTheRewind) {
  DialogueRig rig("");
  auto name = nameField("PRN");
  bool open = false;
  EXPECT_EQ(rig.run([&] { rig.dialogue.toggleListingFile(name, open); }), 1);
  EXPECT_NE(rig.err.text.find("REWIND(PRN)"), std::string::npos) << rig.err.text;
}

}  // namespace
}  // namespace rl::testing
