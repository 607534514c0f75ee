// --design, --design-error and --design-file through the built program: the
// design block of the listing for each way a design can come out, word for
// word, and the compensated loop saved as a problem file that a later run
// loads and whose closed-loop poles include the target.
//
// The expected blocks (tests/e2e/fixtures/design) hold numbers worked out by
// hand: the textbook lead for 4/(s(s+2)) at zeta 0.5, omegaN 4 (deficiency
// 30 degrees; bisector z = 2.928, p = 5.464, K = 4.732; the zero under the
// target z = 2, p = 4, K = 4, whose step response is that of
// 16/(s^2 + 4s + 16): 16.30 % overshoot at pi/(2 sqrt 3) = 0.9069 s), the
// gain alone for 1/(s(s+2)) (K = 4, 16.30 % at pi/sqrt 3 = 1.814 s), and the
// deficiencies -30, 70.89 and 174.8 degrees of the other cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace rl::testing {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(RL_SOURCE_DIR) / "tests/e2e/fixtures/design";

// A factored G typed at the keyboard, unity feedback, one gain, the listing
// on d.lst; the key wait and the questions after it answered no.
std::string factoredProblem(const std::string& gain, int poles, const std::string& realPoles) {
  return "1\n2\nd.lst\n1\n1\n0\n0\n" + gain + "\n" + std::to_string(poles) + "\n" + realPoles +
         "\n0\n3\n0 1 1\n1\nx\nN\nN\nN\n";
}

// The design block: from the blank line before its heading to the
// asterisks that close it.
std::string designBlock(const std::string& listing) {
  const auto heading = listing.find("  ROOT LOCUS DESIGN");
  if (heading == std::string::npos) return "";
  const auto from = listing.rfind("     \r\n", heading);
  const auto end = listing.find("****************\r\n", heading);
  if (from == std::string::npos || end == std::string::npos) return "";
  return listing.substr(from, end + 18 - from);
}

struct DesignCase {
  const char* name;  // the fixture, NAME.txt
  std::vector<std::string> options;
  std::string input;
};

class DesignBlock : public ::testing::TestWithParam<DesignCase> {};

TEST_P(DesignBlock, ListsTheBlockWordForWord) {
  const DesignCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args{"--display=none"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const ProgramRun run = runProgram(RL_PROGRAM, args, c.input, dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(designBlock(readFile(dir.file("d.lst"))),
            readFile((kFixtures / (std::string(c.name) + ".txt")).string()));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DesignBlock,
    ::testing::Values(
        DesignCase{"lead_by_both_methods", {"--design=0.5,4"}, factoredProblem("4", 2, "0 -2")},
        DesignCase{"gain_only", {"--design=0.5,2"}, factoredProblem("1", 2, "0 -2")},
        DesignCase{"angle_in_excess", {"--design=0.5,2"}, factoredProblem("1", 2, "0 -4")},
        DesignCase{"two_networks", {"--design=0.5,1"}, factoredProblem("1", 3, "0 0 -5")},
        DesignCase{"beyond_two_networks", {"--design=0.5,1"},
                   factoredProblem("1", 3, "0 0 -0.1")},
        DesignCase{"lag_for_velocity_constant", {"--design=0.5,4", "--design-error=v,20"},
                   factoredProblem("4", 2, "0 -2")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignFile, HoldsTheLeastGainLoopThatALaterRunLoads) {
  TempDir dir;
  const ProgramRun first =
      runProgram(RL_PROGRAM, {"--display=none", "--design=0.5,4", "--design-file=c%d.dat"},
                 factoredProblem("4", 2, "0 -2"), dir.path());
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  // K C G = 4 x 4 (s+2) / (s(s+2)(s+4)); H stays 1.
  EXPECT_EQ(readFile(dir.file("c1.dat")),
            "   1   .1600E+02   .3200E+02\r\n"
            "   3   .1000E+01   .6000E+01   .8000E+01   .0000E+00\r\n"
            "   0   .1000E+01\r\n"
            "   0   .1000E+01\r\n");
  // At K = 1 the closed loop is (s+2)(s^2 + 4s + 16): the target -2 +- j3.464.
  const ProgramRun second = runProgram(RL_PROGRAM, {"--display=none"},
                                       "1\n2\ne.lst\n2\nc1.dat\n0 1 1\n1\nx\nN\nN\nN\n", dir.path());
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  const std::string listing = readFile(dir.file("e.lst"));
  EXPECT_NE(listing.find("   -.2000E+01   -.3464E+01 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("   -.2000E+01    .3464E+01 "), std::string::npos) << listing;
}

TEST(DesignOptions, RefuseValuesOutsideTheirRangeBeforeAnythingIsAsked) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--design=1,2"}, "invalid value for --design: '1,2'"},
      {{"--design=0.5"}, "invalid value for --design: '0.5'"},
      {{"--design=0.5,-1"}, "invalid value for --design: '0.5,-1'"},
      {{"--design=0.5,1", "--design-error=q,3"}, "invalid value for --design-error: 'q,3'"},
      {{"--design-error=v,3"}, "--design-error needs --design=ZETA,WN"},
      {{"--design-file=x.dat"}, "--design-file needs --design=ZETA,WN"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const ProgramRun run = runProgram(RL_PROGRAM, c.args, "", dir.path());
    EXPECT_EQ(run.exitStatus, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.message;
  }
}

}  // namespace
}  // namespace rl::testing
