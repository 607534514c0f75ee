// Every scripted session in examples/ is run against the built program and
// must reproduce its checked-in listing byte for byte, so the examples in
// the README and in examples/README.md never drift from what the program
// does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace rl::testing {
namespace {

const fs::path kExamples = fs::path(RL_SOURCE_DIR) / "examples";

std::vector<std::string> exampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExamples))
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A copy of the examples folder without the checked-in listings, so that a
// session has to write its listing afresh.
void copyExamplesWithoutListings(const std::string& to) {
  for (const auto& entry : fs::directory_iterator(kExamples))
    if (entry.is_regular_file() && entry.path().extension() != ".lst")
      fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

TEST(ExamplesTest, EverySessionHasItsProblemFileAndListing) {
  auto names = exampleNames();
  EXPECT_GE(names.size(), 6u);
  for (const auto& n : names) {
    EXPECT_TRUE(fs::exists(kExamples / (n + ".dat"))) << n;
    EXPECT_TRUE(fs::exists(kExamples / (n + ".lst"))) << n;
  }
}

TEST(ExamplesTest, EverySessionReproducesItsListing) {
  for (const auto& n : exampleNames()) {
    SCOPED_TRACE(n);
    TempDir dir;
    copyExamplesWithoutListings(dir.path());
    auto run = runProgram(RL_PROGRAM, {"--display=none"},
                          readFile((kExamples / (n + ".in")).string()), dir.path());
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.ends_with("Stop - Program terminated.\r\n")) << run.out;
    ASSERT_TRUE(fs::exists(dir.file(n + ".lst")));
    EXPECT_EQ(readFile(dir.file(n + ".lst")), readFile((kExamples / (n + ".lst")).string()));
  }
}

}  // namespace
}  // namespace rl::testing
