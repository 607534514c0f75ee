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
// 90 + 180 (k + 1/2) / 50 degrees; unity feedback; `sweep` answers the gain
// questions.
// `scales` answers the scale questions when the plot cannot scale itself.
std::string halfCircleInput(const std::string& sweep, const std::string& scales) {
  std::string in = "1\n2\nlist.txt\n1\n1\n0\n0\n1\n0\n25\n";
  for (int k = 0; k < 25; ++k) {
    const double theta = M_PI / 2 + M_PI * (k + 0.5) / 50;
    char pair[64];
    std::snprintf(pair, sizeof pair, "%.6f %.6f\n", std::cos(theta), std::sin(theta));
    in += pair;
  }
  return in + "3\n" + sweep + scales + "\nN\nN\nN\n";
}

struct HalfCircleRun {
  TempDir dir;
  ProgramRun run;
  std::string listing, csv;
};

constexpr const char* kThreeGains = "1 0 2\n3\n";

void runHalfCircle(const std::vector<std::string>& options, const std::string& sweep,
                   const std::string& scales, HalfCircleRun& r,
                   const std::vector<std::string>& env = {}) {
  std::vector<std::string> args = options;
  args.emplace_back("--display=none");
  args.emplace_back("--csv=poles.csv");
  r.run = runProgram(RL_PROGRAM, args, halfCircleInput(sweep, scales), r.dir.path(), env);
  r.listing = readFile(r.dir.file("list.txt"));
  r.csv = readFile(r.dir.file("poles.csv"));
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CompleteRoots, ListsEveryPoleAndLetsThePlotScaleItself) {
  HalfCircleRun plain, completed;
  runHalfCircle({}, kThreeGains, "2\n-2\n4\n2\n-2\n4\n", plain);
  runHalfCircle({"--complete-roots"}, kThreeGains, "", completed);
  ASSERT_EQ(plain.run.exitStatus, 0) << plain.run.err;
  ASSERT_EQ(completed.run.exitStatus, 0) << completed.run.err;
  // Without the option: the bytes of the program before the option came
  // (recorded then), with the finder's markers and both scale questions.
  const std::string before = std::string(RL_SOURCE_DIR) + "/tests/e2e/fixtures/complete_roots/";
  EXPECT_TRUE(plain.listing == readFile(before + "list_without_option.txt"));
  EXPECT_EQ(plain.run.out, readFile(before + "stdout_without_option.txt"));
  EXPECT_GT(count(plain.listing, kMarker), 40);
  EXPECT_EQ(count(plain.run.out, kOutOfRange), 2);
  // With it: every pole, open and closed loop, and no scale question.
  EXPECT_EQ(count(completed.listing, kMarker), 0) << completed.listing;
  EXPECT_EQ(count(completed.run.out, kOutOfRange), 0);
  EXPECT_EQ(count(completed.listing, "  GAIN ="), 3);
  EXPECT_EQ(count(completed.csv, "\n"), 1 + 3 * 50);
  EXPECT_EQ(count(completed.csv, "e+38"), 0);
  // The listing differs only in the numbers: as many lines either way.
  EXPECT_EQ(count(completed.listing, "\n"), count(plain.listing, "\n"));
}

// The closed-loop poles of a long sweep are completed by the worker threads
// that find them ahead of the drawing: the same bytes as on one thread.
TEST(CompleteRoots, WorkerThreadsCompleteTheSweepAsOneThreadDoes) {
  const std::string sweep = "1 0 1.01\n400\n";
  HalfCircleRun serial, workers;
  runHalfCircle({"--complete-roots"}, sweep, "", serial, {"RL_THREADS=1"});
  runHalfCircle({"--complete-roots"}, sweep, "", workers, {"RL_THREADS=4"});
  ASSERT_EQ(serial.run.exitStatus, 0) << serial.run.err;
  ASSERT_EQ(workers.run.exitStatus, 0) << workers.run.err;
  EXPECT_EQ(count(serial.listing, "  GAIN ="), 400);
  EXPECT_EQ(count(serial.listing, kMarker), 0);
  EXPECT_TRUE(serial.listing == workers.listing);
  EXPECT_TRUE(serial.csv == workers.csv);
  EXPECT_EQ(serial.run.out, workers.run.out);
}

}  // namespace
}  // namespace rl::testing
