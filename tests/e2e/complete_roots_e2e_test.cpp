// --complete-roots on a problem whose roots the listed finder gives up on:
// 50 poles typed around the left half of the unit circle. With the option
// the listing has no marker and the plot scales itself; without it, the
// markers and the scale questions stay, byte for byte the same with or
// without the option's code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/run_program.h"

namespace rl::testing {
namespace {

constexpr const char* kMarker = ".1000E+39";
constexpr const char* kOutOfRange = "Data out of autoscaling range.";

// The disk listing to list.txt; G(s) = 1 over 25 pairs of poles at angles
// 90 + 180 (k + 1/2) / 50 degrees; unity feedback; three gains from 1 by x2.
// `scales` answers the scale questions when the plot cannot scale itself.
std::string halfCircleInput(const std::string& scales) {
  std::string in = "1\n2\nlist.txt\n1\n1\n0\n0\n1\n0\n25\n";
  for (int k = 0; k < 25; ++k) {
    const double theta = M_PI / 2 + M_PI * (k + 0.5) / 50;
    char pair[64];
    std::snprintf(pair, sizeof pair, "%.6f %.6f\n", std::cos(theta), std::sin(theta));
    in += pair;
  }
  return in + "3\n1 0 2\n3\n" + scales + "\nN\nN\nN\n";
}

struct Run {
  TempDir dir;
  ProgramRun run;
  std::string listing;
};

void runHalfCircle(const std::vector<std::string>& options, const std::string& scales, Run& r) {
  std::vector<std::string> args = options;
  args.emplace_back("--display=none");
  r.run = runProgram(RL_PROGRAM, args, halfCircleInput(scales), r.dir.path());
  r.listing = readFile(r.dir.file("list.txt"));
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CompleteRoots, ListsEveryPoleAndLetsThePlotScaleItself) {
  Run plain, completed;
  runHalfCircle({}, "2\n-2\n4\n2\n-2\n4\n", plain);
  runHalfCircle({"--complete-roots"}, "", completed);
  ASSERT_EQ(plain.run.exitStatus, 0) << plain.run.err;
  ASSERT_EQ(completed.run.exitStatus, 0) << completed.run.err;
  // Without the option: the finder's markers and both scale questions.
  EXPECT_GT(count(plain.listing, kMarker), 40);
  EXPECT_EQ(count(plain.run.out, kOutOfRange), 2);
  // With it: every pole, open and closed loop, and no scale question.
  EXPECT_EQ(count(completed.listing, kMarker), 0) << completed.listing;
  EXPECT_EQ(count(completed.run.out, kOutOfRange), 0);
  EXPECT_EQ(count(completed.listing, "  GAIN ="), 3);
  // The listing differs only in the numbers: as many lines either way.
  EXPECT_EQ(count(completed.listing, "\n"), count(plain.listing, "\n"));
}

}  // namespace
}  // namespace rl::testing
