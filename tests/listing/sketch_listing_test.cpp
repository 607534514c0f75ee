// The sketching-rules block that --sketch adds after the open-loop report.
// Expected values are the textbook results for each system, written out in
// the block's layouts (numbers E11.4, headings after a line of 5X, the block
// closed by the asterisk lines of the open-loop report).
#include "listing/sketch_listing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "problem/open_loop.h"
#include "support/listing_lines.h"
#include "support/polynomial_setup.h"

namespace rl::listing {
namespace {

using problem::kTypedGDen;
using problem::kTypedGNum;
using problem::Problem;
using problem::TypedRoots;
using testing::kAsterisks;
using testing::lines;
using testing::set;

// The block of the rules of a problem, as a listing file holds it.
std::string blockOf(const Problem& p) {
  return std::string(sketchListing(problem::sketchOf(p)).asFileLines());
}

// G(s) = num / den with unity feedback.
std::string blockOf(const std::vector<float>& num, const std::vector<float>& den) {
  Problem p;
  testing::setProblem(p, num, den);
  return blockOf(p);
}

// G(s) = 3(s+2)/((s+2)(s+1)) typed factored with H(s) = (s+1)/(s^2+1)
// typed unfactored.
Problem cancellingProblem() {
  Problem p;
  set(p.gNum, {3, 6});
  set(p.gDen, {1, 3, 2});
  set(p.hNum, {1, 1});
  set(p.hDen, {1, 0, 1});
  p.typedRoots[kTypedGNum] = TypedRoots{true, 1, 0, {-2.0f}};
  p.typedRoots[kTypedGDen] = TypedRoots{true, 2, 0, {-2.0f, -1.0f}};
  return p;
}

struct TextbookCase {
  const char* name;
  std::vector<float> num;
  std::vector<float> den;
  std::string block;
};

const std::string kHead = lines({"     ", "  ROOT LOCUS SKETCH RULES FOR K > 0"});
const std::string kNoArrivals = lines({"     ", "  ARRIVAL ANGLES AT COMPLEX ZEROS",
                                       "      REAL           IMAG       ANGLE (DEG)", "    NONE"});

const std::vector<TextbookCase> kTextbook = {
    // 1/(s(s+1)(s+2)): centroid -1 at 60, 180, -60 degrees; breakaway -0.4226
    // at K = 0.3849; crossing at w = sqrt(2), K = 6.
    {"ThreePolesOnTheRealAxis",
     {1},
     {1, 3, 2, 0},
     kHead +
         lines({"     ",
                "  BRANCHES   3    ZEROS AT INFINITY   3",
                "     ",
                "  ASYMPTOTES   3    CENTROID -.1000E+01",
                "  ANGLES (DEGREES)",
                "    .6000E+02    .1800E+03   -.6000E+02  ",
                "     ",
                "  REAL AXIS ON THE LOCUS",
                "      FROM           TO",
                "    -INFINITY   -.2000E+01",
                "   -.1000E+01    .0000E+00",
                "     ",
                "  BREAK POINTS",
                "      SIGMA          GAIN",
                "   -.4226E+00    .3849E+00  BREAKAWAY",
                "     ",
                "  IMAGINARY AXIS CROSSINGS",
                "      OMEGA          GAIN",
                "    .1414E+01    .6000E+01  ",
                "     ",
                "  DEPARTURE ANGLES AT COMPLEX POLES",
                "      REAL           IMAG       ANGLE (DEG)",
                "    NONE"}) +
         kNoArrivals + kAsterisks},
    // (s+2)/(s^2+2s+3): departure +-144.7 degrees at -1 +- j1.4142; break-in
    // at -2 - sqrt(3) = -3.732 with K = 2 + 2 sqrt(3) = 5.464; no crossing.
    {"ComplexPolePairAndAZero",
     {1, 2},
     {1, 2, 3},
     kHead +
         lines({"     ",
                "  BRANCHES   2    ZEROS AT INFINITY   1",
                "     ",
                "  ASYMPTOTES   1    CENTROID  .0000E+00",
                "  ANGLES (DEGREES)",
                "    .1800E+03  ",
                "     ",
                "  REAL AXIS ON THE LOCUS",
                "      FROM           TO",
                "    -INFINITY   -.2000E+01",
                "     ",
                "  BREAK POINTS",
                "      SIGMA          GAIN",
                "   -.3732E+01    .5464E+01  BREAK-IN",
                "     ",
                "  IMAGINARY AXIS CROSSINGS",
                "      OMEGA          GAIN",
                "    NONE",
                "     ",
                "  DEPARTURE ANGLES AT COMPLEX POLES",
                "      REAL           IMAG       ANGLE (DEG)",
                "   -.1000E+01   -.1414E+01   -.1447E+03  ",
                "   -.1000E+01    .1414E+01    .1447E+03  "}) +
         kNoArrivals + kAsterisks},
    // 1/(s(s+4)(s^2+4s+20)): four asymptotes through -2 at +-45 and +-135
    // degrees; breakaway at -2 (K = 64); crossing w = sqrt(10) = 3.162 at
    // K = 260; departure -90 degrees at -2 + j4.
    {"FourPolesWithAComplexPair",
     {1},
     {1, 8, 36, 80, 0},
     kHead +
         lines({"     ",
                "  BRANCHES   4    ZEROS AT INFINITY   4",
                "     ",
                "  ASYMPTOTES   4    CENTROID -.2000E+01",
                "  ANGLES (DEGREES)",
                "    .4500E+02    .1350E+03   -.1350E+03   -.4500E+02",
                "     ",
                "  REAL AXIS ON THE LOCUS",
                "      FROM           TO",
                "   -.4000E+01    .0000E+00",
                "     ",
                "  BREAK POINTS",
                "      SIGMA          GAIN",
                "   -.2000E+01    .6400E+02  BREAKAWAY",
                "     ",
                "  IMAGINARY AXIS CROSSINGS",
                "      OMEGA          GAIN",
                "    .3162E+01    .2600E+03  ",
                "     ",
                "  DEPARTURE ANGLES AT COMPLEX POLES",
                "      REAL           IMAG       ANGLE (DEG)",
                "   -.2000E+01   -.4000E+01    .9000E+02  ",
                "   -.2000E+01    .4000E+01   -.9000E+02  "}) +
         kNoArrivals + kAsterisks},
};

class SketchBlockTextbook : public ::testing::TestWithParam<TextbookCase> {};

TEST_P(SketchBlockTextbook, ListsThePublishedValues) {
  EXPECT_EQ(blockOf(GetParam().num, GetParam().den), GetParam().block);
}

INSTANTIATE_TEST_SUITE_P(Systems, SketchBlockTextbook, ::testing::ValuesIn(kTextbook),
                         [](const auto& info) { return std::string(info.param.name); });

struct DegenerateCase {
  const char* name;
  std::vector<float> num;
  std::vector<float> den;
  std::vector<std::string> wantedLines;
};

const std::vector<DegenerateCase> kDegenerate = {
    // (s+1)/(s+2): equal orders, no asymptotes, the segment between -2 and -1.
    {"EqualOrdersHaveNoAsymptotes",
     {1, 1},
     {1, 2},
     {"  BRANCHES   1    ZEROS AT INFINITY   0", "  ASYMPTOTES    NONE",
      "   -.2000E+01   -.1000E+01",
      "  IMAGINARY AXIS CROSSINGS\r\n      OMEGA          GAIN\r\n"
      "    NONE"}},
    // 1/s: one branch from the origin along the negative real axis.
    {"PoleAtTheOriginRunsLeft",
     {1},
     {1, 0},
     {"  ASYMPTOTES   1    CENTROID  .0000E+00", "    -INFINITY    .0000E+00",
      "  BREAK POINTS\r\n      SIGMA          GAIN\r\n    NONE"}},
    // 1/(s+1)^2 typed as a repeated pole: the locus is the vertical through
    // -1, the asymptotes at +-90 degrees; the double pole is only a point of
    // the real axis and breaks away at K = 0, so no segment and no break point.
    {"RepeatedPoleIsOneDoubleRoot",
     {1},
     {1, 2, 1},
     {"  ASYMPTOTES   2    CENTROID -.1000E+01", "    .9000E+02   -.9000E+02  ",
      "      FROM           TO\r\n    NONE",
      "  BREAK POINTS\r\n      SIGMA          GAIN\r\n    NONE"}},
    // s^2/(s+1): improper, a branch comes in from infinity.
    {"ImproperOpenLoopSaysSo",
     {1, 0, 0},
     {1, 1},
     {"  BRANCHES   2    POLES AT INFINITY (IMPROPER GH)   1"}},
    // -1/(s+1): leading coefficients of opposite sign, so the K > 0 locus
    // takes the 0 degree rules and runs from -1 to +infinity.
    {"OppositeLeadingSignsRunToPlusInfinity",
     {-1},
     {1, 1},
     {"    LEADING COEFFICIENTS OF N AND D DIFFER IN SIGN: 0 DEGREE RULES",
      "  ASYMPTOTES   1    CENTROID -.1000E+01", "    .0000E+00  ", "   -.1000E+01    +INFINITY"}},
    // A zero numerator has no locus.
    {"ZeroNumeratorIsNotAnalysed", {0}, {1, 1}, {"    NOT AVAILABLE: THE NUMERATOR OF GH IS ZERO"}},
    {"InfiniteCoefficientIsNotAnalysed",
     {std::numeric_limits<float>::infinity()},
     {1, 1},
     {"    NOT AVAILABLE: A COEFFICIENT OF GH IS NOT A FINITE NUMBER"}},
    // A constant over a constant has no closed-loop poles.
    {"ConstantOpenLoopHasNoBranches", {2}, {3}, {"    NONE: GH IS A CONSTANT"}},
};

class SketchBlockDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(SketchBlockDegenerate, StatesItInAWholeBlock) {
  const std::string block = blockOf(GetParam().num, GetParam().den);
  EXPECT_EQ(block.rfind(kHead, 0), 0u) << block;
  EXPECT_TRUE(block.ends_with(kAsterisks)) << block;
  for (const std::string& want : GetParam().wantedLines)
    EXPECT_NE(block.find(want + "\r\n"), std::string::npos) << want << "\n---\n" << block;
}

INSTANTIATE_TEST_SUITE_P(Systems, SketchBlockDegenerate, ::testing::ValuesIn(kDegenerate),
                         [](const auto& info) { return std::string(info.param.name); });

// The problem above: the typed zero -2 cancels the typed pole -2, and the zero -1
// solved from H's coefficients cancels the typed pole -1 of G. What is left
// is 3/(s^2+1): the locus runs along the imaginary axis, the poles +-j leave
// at +-90 degrees.
TEST(SketchBlock, RootsSharedByNumeratorAndDenominatorAreSaidToCancel) {
  const std::string block = blockOf(cancellingProblem());
  EXPECT_NE(
      block.find(lines({"     ", "  POLES CANCELLED BY ZEROS", "      REAL           IMAG   COUNT",
                        "   -.2000E+01    .0000E+00      1", "   -.1000E+01    .0000E+00      1"}) +
                 kAsterisks),
      std::string::npos)
      << block;
  EXPECT_NE(block.find(lines({"  BRANCHES   4    ZEROS AT INFINITY   2"})), std::string::npos)
      << block;
  EXPECT_NE(block.find(lines({"    THE LOCUS RUNS ALONG THE IMAGINARY AXIS"})), std::string::npos)
      << block;
  EXPECT_NE(block.find(lines({"    .0000E+00   -.1000E+01   -.9000E+02  ",
                              "    .0000E+00    .1000E+01    .9000E+02  "})),
            std::string::npos)
      << block;
}

}  // namespace
}  // namespace rl::listing
