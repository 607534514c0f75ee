// The longest pass the answers allow: 32,767 points (the largest 16-bit
// count) on an order-100 problem, listed to disk. It finishes, lists every
// gain and stops normally. Skipped in sanitizer builds, where it runs for
// minutes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_program.h"
#include "support/sanitized.h"

namespace rl::testing {
namespace {

// G = 1/(s^100 + 1), its poles spread on the unit circle, entered by its
// coefficients twenty to a line; unity feedback.
std::string order100Problem() {
  std::string s = "2\n0\n1\n100\n1";
  for (int i = 1; i < 100; ++i) s += i % 20 == 0 ? "\n0" : " 0";
  return s + " 1\n3\n";
}

// Counts the lines of `path` that hold `what`, reading it line by line (the
// listing is some 200 MB).
std::size_t linesHolding(const std::string& path, const std::string& what) {
  std::ifstream f(path, std::ios::binary);
  std::size_t n = 0;
  for (std::string line; std::getline(f, line);)
    if (line.find(what) != std::string::npos) ++n;
  return n;
}

TEST(LongRunTest, LargestPassOnOrder100ProblemListsEveryGain) {
#ifdef RL_SANITIZED
  GTEST_SKIP() << "too slow under the sanitizers";
#endif
  TempDir dir;
  const std::string script =
      "1\n2\nlist.txt\n1\n" + order100Problem() + "0 0.5 1\n32767\n\nN\nN\nN\n";
  auto run = runProgram(RL_PROGRAM, {}, script, dir.path(), {}, 120);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("Stop - Program terminated.\r\n"), std::string::npos);
  EXPECT_EQ(linesHolding(dir.file("list.txt"), "GAIN ="), 32767u);
}

}  // namespace
}  // namespace rl::testing
