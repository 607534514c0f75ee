// One gain's block of closed-loop poles, with and without the damping
// columns of --sketch.
#include "listing/closed_loop_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "problem/closed_loop.h"
#include "support/polynomial_setup.h"

namespace rl::listing {
namespace {

using testing::poly;

// 1/(s(s+2)) at K = 2: closed-loop poles -1 +- j, damping 1/sqrt(2) and
// natural frequency sqrt(2); the block as a listing file holds it.
std::string closedLoopBlock(bool sketch) {
  textio::RecordText block;
  formatClosedLoopBlock(2.0f, problem::closedLoopPolesOf(poly({1}), poly({1, 2, 0}), 2.0f), sketch,
                        block);
  return std::string(block.asFileLines());
}

TEST(SketchClosedLoop, LinesGainDampingAndNaturalFrequency) {
  const std::string text = closedLoopBlock(true);
  EXPECT_NE(text.find("\r\n      RECTANGULAR FORM                     POLAR FORM          DAMPING"
                      "      NAT. FREQ.\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n   -.1000E+01    .1000E+01            .1414E+01    .1350E+03"
                      "    .7071E+00    .1414E+01"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n   -.1000E+01   -.1000E+01            .1414E+01    .2250E+03"
                      "    .7071E+00    .1414E+01"),
            std::string::npos)
      << text;
}

TEST(SketchClosedLoop, WithoutTheOptionLinesEndAtThePolarForm) {
  const std::string text = closedLoopBlock(false);
  EXPECT_EQ(text.find("DAMPING"), std::string::npos);
  // The line ends right after the angle and its two blanks.
  const std::string line = "\r\n   -.1000E+01    .1000E+01            .1414E+01    .1350E+03";
  const auto at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text;
  const std::string rest = text.substr(at + line.size());
  EXPECT_TRUE(rest.starts_with("  \r\n")) << text;
}

}  // namespace
}  // namespace rl::listing
