// One gain's block of closed-loop poles, with and without the damping
// columns of --sketch.
#include "listing/closed_loop_listing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numerics/polynomial.h"
#include "problem/closed_loop.h"
#include "problem/pole_row.h"
#include "support/polynomial_setup.h"
#include "textio/layout.h"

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

// The block as the layouts of the listing make it when each statement is
// walked over its items: the reference the block is held to.
std::string walkedBlock(float gain, const problem::Roots& poles, bool sketch) {
  using textio::Layout;
  constexpr Layout kGainLine = R"L(5X,/,2X,"GAIN = ",E14.7)L";
  constexpr Layout kPolesHeading = R"L(2X,"CLOSED LOOP POLES")L";
  constexpr Layout kFormHeading = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
  constexpr Layout kDampingHeading =
      R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM",10X,"DAMPING",6X,"NAT. FREQ.")L";
  constexpr Layout kPoleLine = "2X,2(E11.4,2X),8X,2(E11.4,2X)";
  constexpr Layout kDampingLine = "2X,2(E11.4,2X),8X,2(E11.4,2X),2(E11.4,2X)";
  textio::RecordText block;
  block.add(kGainLine, {gain});
  block.add(kPolesHeading);
  block.add(sketch ? kDampingHeading : kFormHeading);
  const problem::Roots shown = problem::tidied(poles);
  for (int i = 0; i < shown.count; ++i) {
    const problem::PoleRow row = problem::poleRowOf(shown, i);
    if (sketch)
      block.add(kDampingLine, {row.re, row.im, row.magnitude, row.angleDeg, row.damping,
                               row.naturalFrequency});
    else
      block.add(kPoleLine, {row.re, row.im, row.magnitude, row.angleDeg});
  }
  return std::string(block.asFileLines());
}

// A part of a pole: a listing's usual magnitudes mostly, and now and then a
// tidied-away sliver, a value past the quick edit's range, or any bits.
float polePart(std::mt19937& random) {
  const auto pick = static_cast<std::uint32_t>(random());
  const float usual = static_cast<float>(static_cast<std::int32_t>(random() % 20000001) - 10000000) *
                      1.0e-6f;
  switch (pick % 8) {
    case 0:
      return usual * 1.0e-7f;
    case 1:
      return usual * 1.0e7f;
    case 2: {
      const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
      return std::isfinite(v) ? v : 0.0f;
    }
    case 3:
      return 0.0f;
    default:
      return usual;
  }
}

problem::Roots randomPoles(std::mt19937& random) {
  problem::Roots poles;
  poles.count = static_cast<std::int16_t>(random() % 3 == 0 ? random() % 102 : random() % 12);
  for (int i = 0; i < poles.count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (random() % 10 == 0) {  // a root the finder did not find
      poles.re[at] = numerics::kRootNotFound;
      poles.im[at] = numerics::kRootNotFound;
      continue;
    }
    poles.re[at] = polePart(random);
    poles.im[at] = random() % 3 == 0 ? 0.0f : polePart(random);
  }
  return poles;
}

TEST(ClosedLoopBlock, HasTheBytesOfItsLayoutsWalkedForRandomPoles) {
  std::mt19937 random(2026);
  textio::RecordText block;  // reused, as the workers reuse theirs
  for (int round = 0; round < 600; ++round) {
    const problem::Roots poles = randomPoles(random);
    const float gain = polePart(random);
    const bool sketch = round % 2 == 1;
    formatClosedLoopBlock(gain, poles, sketch, block);
    ASSERT_EQ(std::string(block.asFileLines()), walkedBlock(gain, poles, sketch))
        << "round " << round << ", " << poles.count << " poles, gain " << gain;
    EXPECT_EQ(block.size(), 4u + static_cast<std::size_t>(poles.count));
    EXPECT_FALSE(block.fault().has_value());
  }
}

TEST(ClosedLoopBlock, HasTheBytesOfItsLayoutsWalkedForTheSweptPolesOfAProblem) {
  const problem::Polynomial num = poly({1, 4, 3});
  const problem::Polynomial den = poly({1, 30, 388, 2874, 13680, 44280, 99290, 151300, 145100,
                                        67200, 0});
  textio::RecordText block;
  float gain = 0.0f;
  for (int i = 0; i < 300; ++i) {
    gain = (gain + 0.01f) * 1.0f;
    const problem::Roots poles = problem::closedLoopPolesOf(num, den, gain);
    for (bool sketch : {false, true}) {
      formatClosedLoopBlock(gain, poles, sketch, block);
      ASSERT_EQ(std::string(block.asFileLines()), walkedBlock(gain, poles, sketch))
          << "gain " << gain;
    }
  }
}

}  // namespace
}  // namespace rl::listing
