/*
 * Holds the open-loop report to its exact bytes, line ends and trailing blanks included. The
 * helpers build a loop from coefficient lists and solve its roots from those same polynomials, so
 * the listed roots and coefficients belong together.
 */
#include "listing/open_loop_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace rl::listing {
namespace {

// Coefficients run from the highest power down, so the order is one less than their count: {1, 2,
// 0} gives order 2. The list needs at least one value and no more than p.c holds, as std::copy
// checks no bounds.
problem::Polynomial poly(std::initializer_list<float> c) {
  problem::Polynomial p;
  p.order = static_cast<std::int16_t>(c.size() - 1);
  std::copy(c.begin(), c.end(), p.c.begin());
  return p;
}

problem::OpenLoop openLoop(std::initializer_list<float> num, std::initializer_list<float> den) {
  problem::OpenLoop gh;
  gh.num = poly(num);
  gh.den = poly(den);
  gh.roots = problem::rootsOfOpenLoop(gh.num, gh.den);
  return gh;
}

const std::string kEnd = "  \r\n\r\n  ****************\r\n\r\n";

TEST(OpenLoopListing, ACoefficientNumeratorHasNoZerosHeading) {
  EXPECT_EQ(openLoopListing(openLoop({10}, {1, 2, 0})).asFileLines(),
            "     \r\n  NUMERATOR COEFFICIENTS OF GH\r\n    .1000E+02  \r\n"
            "     \r\n  COEFFICIENTS OF DENOMINATOR OF GH\r\n"
            "    .1000E+01    .2000E+01    .0000E+00  \r\n"
            "     \r\n  OPEN LOOP POLES OF GH\r\n"
            "     -.2000E+01    .0000E+00  \r\n      .0000E+00    .0000E+00  \r\n" +
                kEnd);
}

TEST(OpenLoopListing, RootsAreListedTidiedAndCoefficientsFourToALine) {
  // (s + 2) / (s^4 + 1): five denominator coefficients, four on the first line.
  const problem::OpenLoop gh = openLoop({1, 2}, {1, 0, 0, 0, 1});
  const textio::RecordText records = openLoopListing(gh);
  const std::string text(records.asFileLines());
  EXPECT_NE(text.find("  OPEN LOOP ZEROS OF GH\r\n     -.2000E+01    .0000E+00  \r\n"),
            std::string::npos);
  // A full line of four ends right after its last number, while the short line with the fifth ends
  // in two blanks.
  EXPECT_NE(text.find("    .1000E+01    .0000E+00    .0000E+00    .0000E+00\r\n"
                      "    .1000E+01  \r\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
}

}  // namespace
}  // namespace rl::listing
