/*
 * Checks two line walkers against each other. Hand-listed positions first pin walkLine, including
 * its rounding and direction; the later tests filter its visits by the screen bounds and use the
 * result as the reference for walkLineOnScreen. Both report a column, a row and an index, and the
 * vectors are compared whole, so the clipped walk must match in order and index as well as in
 * position.
 */
#include "plot/line_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

namespace rl::plot {
namespace {

using Walk = std::vector<std::tuple<int, int, std::int64_t>>;

Walk fullWalk(int c1, int r1, int c2, int r2) {
  Walk out;
  walkLine(c1, r1, c2, r2, [&](int c, int r, std::int64_t k) { out.emplace_back(c, r, k); });
  return out;
}

Walk fullWalkOnScreen(int c1, int r1, int c2, int r2, int w, int h) {
  Walk out;
  walkLine(c1, r1, c2, r2, [&](int c, int r, std::int64_t k) {
    // A dropped position takes its index with it, so the first kept entry can have an index above
    // 0: from column -3 to 2 on row 0 the kept indices are 3, 4 and 5.
    if (c >= 0 && c < w && r >= 0 && r < h) out.emplace_back(c, r, k);
  });
  return out;
}

Walk clippedWalk(int c1, int r1, int c2, int r2, int w, int h) {
  Walk out;
  walkLineOnScreen(c1, r1, c2, r2, w, h,
                   [&](int c, int r, std::int64_t k) { out.emplace_back(c, r, k); });
  return out;
}

TEST(LineWalk, VisitsTheSixPositionsOfZeroZeroToFiveTwoInOrder) {
  // Screen rows of mode code 6: y 0 is row 199.
  EXPECT_EQ(fullWalk(0, 199, 5, 197),
            (Walk{{0, 199, 0}, {1, 199, 1}, {2, 198, 2}, {3, 198, 3}, {4, 197, 4}, {5, 197, 5}}));
}

// Halfway along, at column 2, the exact row is 0.5. Walking from row 0 the tie goes on to row 1,
// and walking back from row 1 it goes to row 0, so the two walks visit different cells.
TEST(LineWalk, TiesTakeTheDiagonalStepSoTheDirectionMatters) {
  EXPECT_EQ(fullWalk(0, 0, 4, 1), (Walk{{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}}));
  EXPECT_EQ(fullWalk(4, 1, 0, 0), (Walk{{4, 1, 0}, {3, 1, 1}, {2, 0, 2}, {1, 0, 3}, {0, 0, 4}}));
}

TEST(LineWalk, EqualMagnitudesStepDiagonallyAndSteepLinesStepAlongRows) {
  EXPECT_EQ(fullWalk(0, 0, 3, -3), (Walk{{0, 0, 0}, {1, -1, 1}, {2, -2, 2}, {3, -3, 3}}));
  EXPECT_EQ(fullWalk(0, 0, -1, 3), (Walk{{0, 0, 0}, {0, 1, 1}, {-1, 2, 2}, {-1, 3, 3}}));
}

TEST(LineWalk, EqualEndsVisitOnePosition) {
  EXPECT_EQ(fullWalk(5, 5, 5, 5), (Walk{{5, 5, 0}}));
}

struct Line {
  int c1, r1, c2, r2;
};

TEST(LineWalkOnScreen, GivesTheOnScreenPartOfTheFullWalkForHardLines) {
  // The extreme rows match 16-bit y values flipped about top row 349: 349 - 32767 is -32418 and
  // 349 + 32768 is 33117.
  const std::vector<Line> lines = {
      {-32768, -32418, 32767, 33117},
      {32767, 33117, -32768, -32418},
      {-32768, 100, 32767, 100},
      {100, -32768, 100, 32767},
      {-32768, 349, 32767, 0},
      {0, 0, 639, 349},
      {639, 349, 0, 0},
      {-1, -1, 640, 350},
      {-5, 3, 3, -5},
      {-700, 0, 700, 1},
      {0, -1, 639, -1},
      {0, 350, 639, 350},
      {-30000, 20000, 30000, -19000},
      {320, 175, 32767, 175},
      {320, 175, 320, -32768},
      {-3, 0, 2, 0},
      {700, 10, 800, 20},
      {5, 5, 5, 5},
      {-5, 5, -5, 5},
      {639, 0, 640, 0},
      {-2, 360, 4, 340},
      {32767, -32768, -32768, 32767},
      {1000, -300, -300, 1000},
      {10, 20, -3000, 21},
  };
  for (const Line& l : lines) {
    for (const auto& [w, h] : {std::pair{640, 350}, std::pair{320, 200}, std::pair{1, 1}}) {
      EXPECT_EQ(clippedWalk(l.c1, l.r1, l.c2, l.r2, w, h),
                fullWalkOnScreen(l.c1, l.r1, l.c2, l.r2, w, h))
          << l.c1 << "," << l.r1 << " -> " << l.c2 << "," << l.r2 << " on " << w << "x" << h;
    }
  }
}

TEST(LineWalkOnScreen, GivesTheOnScreenPartOfTheFullWalkForRandomLines) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> near(-400, 1000);
  std::uniform_int_distribution<int> far(-32768, 33117);
  for (int i = 0; i < 20000; ++i) {
    // One line in 40, 500 in total, draws its ends from the wide range; the reference walk then
    // visits up to about 66,000 positions.
    const bool wide = i % 40 == 0;
    auto pick = [&] { return wide ? far(gen) : near(gen); };
    const Line l{pick(), pick(), pick(), pick()};
    ASSERT_EQ(clippedWalk(l.c1, l.r1, l.c2, l.r2, 640, 350),
              fullWalkOnScreen(l.c1, l.r1, l.c2, l.r2, 640, 350))
        << l.c1 << "," << l.r1 << " -> " << l.c2 << "," << l.r2;
  }
}

TEST(LineWalkOnScreen, AnEmptyScreenVisitsNothing) {
  EXPECT_TRUE(clippedWalk(0, 0, 10, 10, 0, 0).empty());
}

}  // namespace
}  // namespace rl::plot
