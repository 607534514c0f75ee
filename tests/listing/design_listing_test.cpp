// The design block's records for the outcomes the end-to-end cases do not
// reach: a target that is a pole of GH lists no angles, and a lag that
// cannot help says why in one line.
#include "listing/design_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rl::listing {
namespace {

const std::string kEnd = "  \r\n\r\n  ****************\r\n\r\n";

TEST(DesignListing, ATargetOnAnOpenLoopPoleListsNoAngles) {
  // 1/(s^2 + s + 1) has its poles at zeta 0.5, omegaN 1.
  const design::Loop loop{{{1.0}, {1.0, 1.0, 1.0}}, {{1.0}, {1.0}}};
  const design::DesignReport r = design::designFor(loop, {0.5, 1.0}, std::nullopt);
  EXPECT_EQ(designListing(r).asFileLines(),
            "     \r\n"
            "  ROOT LOCUS DESIGN FOR DAMPING RATIO  .5000E+00  NATURAL FREQUENCY  .1000E+01\r\n"
            "  TARGET POLES -.5000E+00 +-J  .8660E+00\r\n"
            "  THE TARGET IS A ZERO OR A POLE OF GH - NOT DESIGNED\r\n" +
                kEnd);
}

TEST(DesignListing, ALagThatCannotRaiseAZeroConstantSaysSo) {
  // 4/(s(s+2)) has Ka = 0 whatever the lead: no lag ratio raises it.
  const design::Loop loop{{{4.0}, {1.0, 2.0, 0.0}}, {{1.0}, {1.0}}};
  const design::DesignReport r = design::designFor(
      loop, {0.5, 4.0}, design::ErrorRequirement{design::ErrorKind::Acceleration, 5.0});
  const std::string text(designListing(r).asFileLines());
  EXPECT_NE(text.find("     \r\n  LAG NETWORK (S+ZL)/(S+PL) FOR KA =  .5000E+01\r\n"
                      "  A LAG NETWORK CANNOT RAISE A CONSTANT THAT IS ZERO OR NEGATIVE\r\n" +
                      kEnd),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace rl::listing
