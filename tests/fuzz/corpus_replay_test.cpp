// Every input of each checked-in fuzz corpus, run through its target. A
// target aborts on a fault, so each input's name is written to standard
// error before it runs: the last name shown is the input that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/targets/targets.h"

namespace rl::fuzz {
namespace {

namespace fs = std::filesystem;

using Target = int (*)(const std::uint8_t*, std::size_t);

void replay(const std::string& name, Target target) {
  fs::path dir = fs::path(RL_SOURCE_DIR) / "fuzz" / "corpus" / name;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no corpus in " << dir;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replaying %s\n", file.c_str());
    std::fflush(stderr);
    EXPECT_EQ(target(bytes.data(), bytes.size()), 0);
  }
}

TEST(CorpusReplay, FormattedReader) {
  replay("formatted_reader", fuzzFormattedReader);
}
TEST(CorpusReplay, ListDirected) {
  replay("list_directed", fuzzListDirected);
}
TEST(CorpusReplay, ProblemFile) {
  replay("problem_file", fuzzProblemFile);
}
TEST(CorpusReplay, Dialogue) {
  replay("dialogue", fuzzDialogue);
}

TEST(CorpusReplay, DialogueWithTheTracedLocus) {
  replay("dialogue", fuzzDialogueTraced);
}

}  // namespace
}  // namespace rl::fuzz
